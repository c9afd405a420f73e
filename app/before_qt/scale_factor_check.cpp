// Before Qt reads it: a scale factor that would make nonsense of every size is dropped.
#include "app/before_qt/scale_factor_check.h"

#include "app/output/lines.h"
#include "app/output/standard_error.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <cmath>

namespace loomvane {
namespace {

// The main window's designed outer size is 522 x 362, and its smallest control, the credit
// line, is 13 pixels high. Below 1/13 that control comes out under one device pixel high: no
// window worth the name, and Qt 6.8 complains of every control it cannot paint (seen at
// 0.003: its style's pixmaps are empty). Above 32767/522 the window is wider than the 32767
// pixels an X window can be (Qt's own limit, QWIDGETSIZE_MAX, is far beyond), so it shows cut
// off.
constexpr double smallestFactor = 1.0 / 13;
constexpr double largestFactor = 32767.0 / 522;

bool isShowableScaleFactor(double factor)
{
    return std::isfinite(factor) && factor >= smallestFactor && factor <= largestFactor;
}

} // namespace

void dropNonsenseScaleFactor()
{
    const char* name = "QT_SCALE_FACTOR";
    const QByteArray text = qgetenv(name);
    bool isNumber = false;
    // Read as Qt reads it.
    const double factor = QString::fromLocal8Bit(text).toDouble(&isNumber);
    // Qt itself ignores what is not a number; only a number it would use is checked.
    if (text.isEmpty() || !isNumber || isShowableScaleFactor(factor))
        return;
    writeStandardError(textLine(
        QCoreApplication::translate("ScaleFactorCheck",
                                    "loomvane: QT_SCALE_FACTOR=%1 is not a scale factor a window "
                                    "can be shown at; ignored"),
        text));
    qunsetenv(name);
}

} // namespace loomvane

#include "app/scale_factor_check.h"

#include <QByteArray>
#include <QtGlobal>
#include <cmath>
#include <cstdio>

namespace loomvane {

void dropNonsenseScaleFactor()
{
    const char* name = "QT_SCALE_FACTOR";
    const QByteArray text = qgetenv(name);
    bool isNumber = false;
    const double factor = text.toDouble(&isNumber);
    // Qt itself ignores what is not a number; only a number it would use is checked.
    if (text.isEmpty() || !isNumber || (std::isfinite(factor) && factor > 0))
        return;
    std::fprintf(stderr, "loomvane: %s=%s is not a positive scale factor; ignored\n", name,
                 text.constData());
    qunsetenv(name);
}

} // namespace loomvane

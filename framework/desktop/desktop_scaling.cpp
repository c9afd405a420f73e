#include "framework/desktop/desktop_scaling.h"

#include <QByteArray>
#include <QtGlobal>

namespace loomvane {
namespace {

// The variables by which a user picks Qt's scaling. QT_FONT_DPI is not one: like Xft.dpi it
// sets the screen's dots per inch, which the forms' own rule follows.
constexpr const char* qtScalingVariables[] = {
    "QT_ENABLE_HIGHDPI_SCALING",       "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",         "QT_USE_PHYSICAL_DPI",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
};

} // namespace

bool userChoseQtScaling()
{
    for (const char* name : qtScalingVariables)
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

void leaveDesktopScalingToForms()
{
    if (!userChoseQtScaling())
        qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
}

} // namespace loomvane

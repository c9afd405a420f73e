/*
 * Maps colour names to TColor values and turns a TColor into a QColor to paint with. The names sit
 * in one constant table whose entries hold either a fixed RGB value or a palette role. A role
 * stays unresolved until resolve() is given a palette, so one and the same TColor can give
 * different colours under different palettes.
 */
#include "framework/controls/color.h"

#include <array>

namespace loomvane {
namespace {

struct NamedColor
{
    // Views a string literal, which lives as long as the program, so the view cannot dangle.
    QStringView name;
    TColor color;
};

constexpr TColor rgb(QRgb value)
{
    return TColor::fromRgb(value);
}

constexpr TColor role(QPalette::ColorRole r)
{
    return TColor::fromRole(r);
}

// The classic sixteen, a few extras, and the system colours as the palette roles that play
// their part on a Qt desktop.
const std::array namedColors{
    NamedColor{u"clBlack", rgb(0x000000)},
    NamedColor{u"clMaroon", rgb(0x800000)},
    NamedColor{u"clGreen", rgb(0x008000)},
    NamedColor{u"clOlive", rgb(0x808000)},
    NamedColor{u"clNavy", rgb(0x000080)},
    NamedColor{u"clPurple", rgb(0x800080)},
    NamedColor{u"clTeal", rgb(0x008080)},
    NamedColor{u"clGray", rgb(0x808080)},
    NamedColor{u"clSilver", rgb(0xc0c0c0)},
    NamedColor{u"clRed", rgb(0xff0000)},
    NamedColor{u"clLime", rgb(0x00ff00)},
    NamedColor{u"clYellow", rgb(0xffff00)},
    NamedColor{u"clBlue", rgb(0x0000ff)},
    NamedColor{u"clFuchsia", rgb(0xff00ff)},
    NamedColor{u"clAqua", rgb(0x00ffff)},
    NamedColor{u"clWhite", rgb(0xffffff)},
    NamedColor{u"clLtGray", rgb(0xc0c0c0)},
    NamedColor{u"clDkGray", rgb(0x808080)},
    NamedColor{u"clMoneyGreen", rgb(0xc0dcc0)},
    NamedColor{u"clSkyBlue", rgb(0xa6caf0)},
    NamedColor{u"clCream", rgb(0xfffbf0)},
    NamedColor{u"clMedGray", rgb(0xa0a0a4)},
    NamedColor{u"clBtnFace", role(QPalette::Window)},
    NamedColor{u"clBtnText", role(QPalette::ButtonText)},
    NamedColor{u"clBtnHighlight", role(QPalette::Light)},
    NamedColor{u"clBtnShadow", role(QPalette::Dark)},
    NamedColor{u"cl3DLight", role(QPalette::Midlight)},
    NamedColor{u"cl3DDkShadow", role(QPalette::Shadow)},
    NamedColor{u"clWindow", role(QPalette::Base)},
    NamedColor{u"clWindowText", role(QPalette::WindowText)},
    NamedColor{u"clHighlight", role(QPalette::Highlight)},
    NamedColor{u"clHighlightText", role(QPalette::HighlightedText)},
    NamedColor{u"clGrayText", role(QPalette::PlaceholderText)},
    NamedColor{u"clInfoBk", role(QPalette::ToolTipBase)},
    NamedColor{u"clInfoText", role(QPalette::ToolTipText)},
};

} // namespace

std::optional<TColor> TColor::fromName(QStringView name)
{
    // A linear scan with an exact, case-sensitive match: clRed is found, clred is not. Several
    // names may share a value, as clGray and clDkGray do, so a colour does not lead back to one
    // name.
    for (const NamedColor& entry : namedColors) {
        if (entry.name == name)
            return entry.color;
    }
    return std::nullopt;
}

QColor TColor::resolve(const QPalette& palette) const
{
    // QColor's QRgb constructor ignores the alpha byte, so a stored 0xff0000 paints as opaque red
    // although its top byte is zero.
    return isSystem() ? palette.color(role_) : QColor(rgb_);
}

} // namespace loomvane

#pragma once

#include <QColor>
#include <QMetaType>
#include <QPalette>
#include <QStringView>
#include <optional>

namespace loomvane {

// A colour as a layout names it: a fixed RGB value (clRed) or a role of the desktop's palette
// (clBtnFace, clWindowText), which follows the theme, a dark one included.
class TColor
{
public:
    constexpr TColor() = default; // black
    static constexpr TColor fromRgb(QRgb rgb) { return TColor(rgb & 0xffffff, QPalette::NoRole); }
    static constexpr TColor fromRole(QPalette::ColorRole role) { return TColor(0, role); }
    // clBlack, clRed, ..., clBtnFace, clWindowText, ...; nothing for an unknown name.
    static std::optional<TColor> fromName(QStringView name);

    bool isSystem() const { return role_ != QPalette::NoRole; }
    QPalette::ColorRole role() const { return role_; }
    // The colour to paint with under the given palette.
    QColor resolve(const QPalette& palette) const;

    friend bool operator==(const TColor&, const TColor&) = default;

private:
    constexpr TColor(QRgb rgb, QPalette::ColorRole role) : rgb_(rgb), role_(role) {}

    QRgb rgb_ = 0;
    QPalette::ColorRole role_ = QPalette::NoRole;
};

} // namespace loomvane

Q_DECLARE_METATYPE(loomvane::TColor)

/*
 * Holds a control's font settings and builds a QFont from them on request. Each setter stores its
 * value and emits changed() only when the value differs, so repeated writes stay silent. Nothing
 * is cached: toQFont() reads the fields and looks up the family anew on every call.
 */
#include "framework/controls/font.h"

#include <QFontDatabase>

namespace loomvane {
namespace {

constexpr qint64 MaxPixelHeight = 1000;

} // namespace

TFont::TFont(QObject* owner) : QObject(owner) {}

void TFont::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    emit changed();
}

void TFont::setHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    emit changed();
}

void TFont::setColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    emit changed();
}

void TFont::setStyle(Styles style)
{
    if (style == style_)
        return;
    style_ = style;
    emit changed();
}

QString TFont::familyFor(const QString& name)
{
    if (!name.isEmpty() && QFontDatabase::hasFamily(name))
        return name;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont TFont::toQFont() const
{
    QFont font;
    if (!name_.isEmpty())
        font.setFamilies({familyFor(name_)});
    if (height_ != 0) {
        // Any int may come from a layout; keep Qt's font engine in a sane range.
        const qint64 pixels = qAbs(static_cast<qint64>(height_));
        // A height of -13 gives 13 pixels and 5000 gives 1000; widening to 64 bits before qAbs
        // keeps the lowest int from overflowing when negated.
        font.setPixelSize(static_cast<int>(qMin<qint64>(pixels, MaxPixelHeight)));
    }
    font.setBold(style_.testFlag(fsBold));
    font.setItalic(style_.testFlag(fsItalic));
    font.setUnderline(style_.testFlag(fsUnderline));
    font.setStrikeOut(style_.testFlag(fsStrikeOut));
    return font;
}

} // namespace loomvane

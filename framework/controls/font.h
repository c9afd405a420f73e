#pragma once

#include "framework/controls/color.h"

#include <QFont>
#include <QObject>
#include <QString>

namespace loomvane {

// The font settings of a control (Font.Name, Font.Height, ...), turned into a QFont.
class TFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(loomvane::TColor Color READ color WRITE setColor)
    Q_PROPERTY(Styles Style READ style WRITE setStyle)
    // Read and kept (see layout_reader.h): Qt picks the script from the text itself.
    Q_CLASSINFO("LayoutDeclared", "Charset")

public:
    enum StyleFlag {
        fsBold = 0x1,
        fsItalic = 0x2,
        fsUnderline = 0x4,
        fsStrikeOut = 0x8,
    };
    Q_DECLARE_FLAGS(Styles, StyleFlag)
    Q_FLAG(Styles)

    explicit TFont(QObject* owner = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    // Negative: the pixel height of the characters; positive: the same, taken as is; 0: the
    // desktop's size.
    int height() const { return height_; }
    void setHeight(int height);
    TColor color() const { return color_; }
    void setColor(TColor color);
    Styles style() const { return style_; }
    void setStyle(Styles style);

    // The font to give the widget: the named family where it is installed, else the desktop's
    // sans-serif one; only what was set is fixed, the rest is inherited.
    QFont toQFont() const;
    static QString familyFor(const QString& name);

signals:
    void changed();

private:
    QString name_;
    int height_ = 0;
    TColor color_ = TColor::fromRole(QPalette::WindowText);
    Styles style_;
};

} // namespace loomvane

Q_DECLARE_OPERATORS_FOR_FLAGS(loomvane::TFont::Styles)

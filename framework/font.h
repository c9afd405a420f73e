#pragma once

#include "color.h"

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
    Q_PROPERTY(Charset Charset READ charset WRITE setCharset)
    Q_PROPERTY(loomvane::TColor Color READ color WRITE setColor)
    Q_PROPERTY(Styles Style READ style WRITE setStyle)

public:
    // Recorded only: Qt picks the script from the text itself.
    enum Charset {
        ANSI_CHARSET = 0,
        DEFAULT_CHARSET = 1,
        SYMBOL_CHARSET = 2,
        OEM_CHARSET = 255,
    };
    Q_ENUM(Charset)
    enum StyleFlag {
        fsBold = 0x1,
        fsItalic = 0x2,
        fsUnderline = 0x4,
        fsStrikeOut = 0x8,
    };
    Q_DECLARE_FLAGS(Styles, StyleFlag)
    Q_FLAG(Styles)

    Q_INVOKABLE explicit TFont(QObject* owner = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    // Negative: the pixel height of the characters; positive: the same, taken as is; 0: the
    // desktop's size.
    int height() const { return height_; }
    void setHeight(int height);
    Charset charset() const { return charset_; }
    void setCharset(Charset charset);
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
    Charset charset_ = DEFAULT_CHARSET;
    TColor color_ = TColor::fromRole(QPalette::WindowText);
    Styles style_;
};

} // namespace loomvane

Q_DECLARE_OPERATORS_FOR_FLAGS(loomvane::TFont::Styles)

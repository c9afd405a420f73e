#pragma once

#include "framework/controls/color.h"
#include "framework/controls/font.h"

#include <QRect>
#include <QWidget>

class QScrollArea;

namespace loomvane {

class FormContent;
class FormScrollArea;

// A top-level window built from a layout: it opens at its designed place with its designed
// outer size, keeps its controls where the layout put them and scrolls them when it is too
// small for them, and scales them with the screen's dots per inch.
class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Left READ left WRITE setLeft)
    Q_PROPERTY(int Top READ top WRITE setTop)
    Q_PROPERTY(int Width READ outerWidth WRITE setOuterWidth)
    Q_PROPERTY(int Height READ outerHeight WRITE setOuterHeight)
    Q_PROPERTY(loomvane::TColor Color READ color WRITE setColor)
    Q_PROPERTY(loomvane::TFont* Font READ fontSettings CONSTANT)
    Q_PROPERTY(int PixelsPerInch READ pixelsPerInch WRITE setPixelsPerInch)
    Q_PROPERTY(int TextHeight READ textHeight WRITE setTextHeight)
    Q_PROPERTY(bool Scaled READ isScaled WRITE setScaled)
    Q_PROPERTY(bool AutoScroll READ autoScroll WRITE setAutoScroll)
    // Read and kept (see layout_reader.h), but this form creates in one order only.
    Q_CLASSINFO("LayoutDeclared", "OldCreateOrder")

public:
    explicit TForm(QWidget* parent = nullptr);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // The window's place on the screen and its outer size, frame included.
    int left() const { return pos().x(); }
    void setLeft(int left);
    int top() const { return pos().y(); }
    void setTop(int top);
    int outerWidth() const { return frameGeometry().width(); }
    void setOuterWidth(int width);
    int outerHeight() const { return frameGeometry().height(); }
    void setOuterHeight(int height);

    TColor color() const { return color_; }
    void setColor(TColor color);
    TFont* fontSettings() const { return font_; }
    int pixelsPerInch() const { return pixelsPerInch_; }
    void setPixelsPerInch(int dpi) { pixelsPerInch_ = dpi; }
    int textHeight() const { return textHeight_; }
    void setTextHeight(int height) { textHeight_ = height; }
    bool isScaled() const { return scaled_; }
    void setScaled(bool on) { scaled_ = on; }
    bool autoScroll() const { return autoScroll_; }
    void setAutoScroll(bool on);

    // Where the form's controls live: the layout's places are within this widget.
    QWidget* clientArea() const;
    QScrollArea* scrollArea() const;

    // Reads a layout resource into this form (see layout_reader.h); what it cannot read is an
    // Exception naming the line, and the form is left as it was.
    void readLayoutResource(const QString& path);
    // Called by the layout reader once every component is in place: scales to the screen.
    void layoutLoaded();
    // The Scaled rule for a screen of that many logical dots per inch; layoutLoaded() applies it
    // for the form's screen.
    void scaleTo(int screenDpi);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyGeometry();
    // Whether it placed the window just now.
    bool adjustForFrame();
    void finishPlacing();
    void applyFont();
    void applyPalette();

    // The place and outer size the layout gave, whatever the window manager made of them.
    QRect designed_;
    FormScrollArea* scroll_ = nullptr;
    FormContent* content_ = nullptr;
    TFont* font_ = nullptr;
    bool frameAdjusted_ = false;
    // From the frame's adjustment until the window system reports the client size it asked
    // for: every size the window has meanwhile is the opening's, not the user's.
    bool placing_ = false;
    bool applying_ = false;
    QSize placedSize_;
    TColor color_ = TColor::fromRole(QPalette::Window);
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool scaled_ = true;
    bool autoScroll_ = true;
};

} // namespace loomvane

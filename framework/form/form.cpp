#include "framework/form/form.h"

#include "framework/application/application.h"
#include "framework/controls/label.h"
#include "framework/form/form_accessible.h"
#include "framework/form/form_content.h"
#include "framework/form/form_scaling.h"
#include "framework/form/form_scroll_area.h"
#include "framework/form/parent_widget.h"
#include "framework/layout/layout_reader.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace loomvane {
namespace {

// Larger than any window manager's frame: a margin beyond it is not a frame.
constexpr int maxFrameMargin = 4096;

QMargins frameMarginsOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (!handle)
        return {};
    // Under a nonsense scale factor (QT_SCALE_FACTOR=0) Qt reports INT_MIN; that is no frame.
    const QMargins margins = handle->frameMargins();
    for (const int margin : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        if (margin < 0 || margin > maxFrameMargin)
            return {};
    return margins;
}

// The client extent that leaves the frame's share of the outer one, at least one pixel.
int clientExtent(int outer, int frameBefore, int frameAfter)
{
    const qint64 extent = qint64(outer) - frameBefore - frameAfter;
    return int(qBound(qint64(1), extent, qint64(QWIDGETSIZE_MAX)));
}

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    installFormAccessibility();
    font_ = new TFont(this);
    connect(font_, &TFont::changed, this, [this] {
        applyFont();
        applyPalette();
    });

    scroll_ = new FormScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // only the controls are tab stops
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scroll_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    content_ = new FormContent;
    scroll_->setWidget(content_); // not resizable: it keeps the controls' extent
    scroll_->setGeometry(rect());

    designed_ = QRect(pos(), frameGeometry().size());
    applyPalette();
}

QWidget* TForm::clientArea() const
{
    return content_;
}

QScrollArea* TForm::scrollArea() const
{
    return scroll_;
}

void TForm::setLeft(int left)
{
    designed_.moveLeft(left);
    applyGeometry();
}

void TForm::setTop(int top)
{
    designed_.moveTop(top);
    applyGeometry();
}

void TForm::setOuterWidth(int width)
{
    designed_.setWidth(width);
    applyGeometry();
}

void TForm::setOuterHeight(int height)
{
    designed_.setHeight(height);
    applyGeometry();
}

void TForm::applyGeometry()
{
    if (!isWindow())
        return;
    // For a window, move() places the frame; resize() sizes the client area.
    const QMargins frame = frameMarginsOf(*this);
    const QSize client(clientExtent(designed_.width(), frame.left(), frame.right()),
                       clientExtent(designed_.height(), frame.top(), frame.bottom()));
    // Qt takes the new geometry at once; what the window system says later comes as events.
    applying_ = true;
    move(designed_.topLeft());
    resize(client);
    applying_ = false;
    placedSize_ = client;
}

bool TForm::adjustForFrame()
{
    // The frame is known only once the window manager has framed the mapped window; take it
    // into account once, so the outer size is the designed one.
    if (frameAdjusted_ || !isWindow() || !isVisible() || windowState() != Qt::WindowNoState)
        return false;
    if (frameMarginsOf(*this).isNull())
        return false;
    frameAdjusted_ = true;
    placing_ = true;
    applyGeometry();
    scroll_->keepFocusInViewLater();
    return true;
}

void TForm::finishPlacing()
{
    // The window manager may first report the size the window was mapped with, and only then
    // the one asked for (Qt 6.11 with Openbox): the focus, brought into view at the stale size,
    // is brought again once the window is active at its own size (a resize or the activation
    // that follows the placing). After that a size is the user's, and moves nothing.
    if (!placing_ || applying_ || !isActiveWindow() || size() != placedSize_)
        return;
    placing_ = false;
    scroll_->keepFocusInViewLater();
}

bool TForm::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // Not in the event that placed the window: the window system has yet to answer.
        if (!adjustForFrame())
            finishPlacing();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::UpdateRequest:
        adjustForFrame();
        break;
    default:
        break;
    }
    return result;
}

void TForm::resizeEvent(QResizeEvent* event)
{
    scroll_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // Closing asks nothing; the main form's close ends the program.
    event->accept();
    if (TApplication* app = TApplication::instance(); app && app->mainForm() == this)
        app->terminate();
}

void TForm::setColor(TColor color)
{
    color_ = color;
    applyPalette();
}

void TForm::setAutoScroll(bool on)
{
    autoScroll_ = on;
    const auto policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    scroll_->setHorizontalScrollBarPolicy(policy);
    scroll_->setVerticalScrollBarPolicy(policy);
}

void TForm::applyFont()
{
    setFont(font_->toQFont());
}

void TForm::applyPalette()
{
    // A default-constructed palette sets nothing: every role not set here stays the desktop's
    // and follows a theme change. A system colour is a role, so it needs no entry at all.
    QPalette palette;
    if (!color_.isSystem())
        palette.setColor(QPalette::Window, color_.resolve(palette));
    const TColor text = font_->color();
    // Only the text's own role needs no entry.
    if (!text.isSystem() || text.role() != QPalette::WindowText)
        palette.setColor(QPalette::WindowText, text.resolve(palette));
    setPalette(palette);
    setBackgroundRole(color_.isSystem() ? color_.role() : QPalette::Window);
    setAutoFillBackground(true);
}

void TForm::readLayoutResource(const QString& path)
{
    loomvane::readLayoutFile(*this, path);
}

void TForm::layoutLoaded()
{
    // Qt leaves the desktop's dots per inch to us (desktop_scaling.h), so the screen's logical
    // dpi is the desktop's setting and the rule below works in device pixels.
    const QScreen* s = screen();
    const qreal dpi = s ? s->logicalDotsPerInchY() : 0;
    // A dpi that is not a sane positive number (NaN included) leaves the design as it is.
    scaleTo(dpi >= 1 && dpi <= 100000 ? qRound(dpi) : pixelsPerInch_);
    content_->updateExtent();
}

void TForm::scaleTo(int screenDpi)
{
    if (!scaled_ || screenDpi <= 0 || pixelsPerInch_ <= 0 || screenDpi == pixelsPerInch_)
        return;
    if (font_->height() != 0)
        font_->setHeight(scaledFontHeight(font_->height(), screenDpi, pixelsPerInch_));
    pixelsPerInch_ = screenDpi;
    // The layout's places are for text textHeight_ high; they follow the text's new height.
    const int newText = QFontMetrics(font()).height();
    if (newText == textHeight_ || textHeight_ <= 0)
        return;
    for (QObject* child : content_->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control)
            continue;
        control->setGeometry(scaledRect(control->geometry(), newText, textHeight_));
        // A label that sizes itself keeps the size of its text, not a scaled one.
        if (auto* label = qobject_cast<TLabel*>(control))
            label->fitText();
    }
    textHeight_ = newText;
    content_->updateExtent();
}

QWidget* parentWidgetFor(QObject* owner)
{
    if (auto* form = qobject_cast<TForm*>(owner))
        return form->clientArea();
    return qobject_cast<QWidget*>(owner);
}

} // namespace loomvane

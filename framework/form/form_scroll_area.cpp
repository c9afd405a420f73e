#include "framework/form/form_scroll_area.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace loomvane {

FormScrollArea::FormScrollArea(QWidget* parent) : QScrollArea(parent)
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        focusChanges_ =
            connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                if (now && widget() && widget()->isAncestorOf(now))
                    keepInView(now);
            });
}

FormScrollArea::~FormScrollArea()
{
    // The controls go after this part of the object; their focus changes must not reach it.
    disconnect(focusChanges_);
}

void FormScrollArea::keepFocusInView()
{
    QWidget* focused = window()->focusWidget();
    if (focused && widget() && widget()->isAncestorOf(focused))
        keepInView(focused);
}

void FormScrollArea::keepInView(QWidget* control)
{
    // No margins: the least move that shows the whole control.
    ensureWidgetVisible(control, 0, 0);
}

void FormScrollArea::keepFocusInViewLater()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            keepFocusInView();
        },
        Qt::QueuedConnection);
}

bool FormScrollArea::focusNextPrevChild(bool next)
{
    // QScrollArea would scroll the new focus into view with a wide margin; the focus change
    // itself brings it into view here, as little as needed.
    return QWidget::focusNextPrevChild(next);
}

void FormScrollArea::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    keepFocusInViewLater();
}

void FormScrollArea::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (!(event->modifiers() & Qt::ShiftModifier) || delta.x() != 0 || delta.y() == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // Shift turns the wheel sideways (a scroll bar would take Shift as "by a page").
    QWheelEvent sideways(event->position(), event->globalPosition(),
                         event->pixelDelta().transposed(), delta.transposed(), event->buttons(),
                         event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(),
                         event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(horizontalScrollBar(), &sideways);
    event->setAccepted(sideways.isAccepted());
}

} // namespace loomvane

/*
 * Sizes a widget to the right and bottom edges of its visible children, measuring again when a
 * child is added or removed and, through an event filter on each added child widget, when one
 * moves, resizes, shows or hides.
 */
#include "framework/form/form_content.h"

#include <QChildEvent>

namespace loomvane {

FormContent::FormContent(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false); // the form paints the background
}

QSize FormContent::extent() const
{
    int right = 0;
    int bottom = 0;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // isVisibleTo counts a child that is unseen only because the form is not shown yet, and
        // leaves out one that is itself hidden.
        if (!widget || !widget->isVisibleTo(this))
            continue;
        right = qMax(right, widget->x() + widget->width());
        bottom = qMax(bottom, widget->y() + widget->height());
    }
    return {right, bottom};
}

void FormContent::updateExtent()
{
    const QSize wanted = extent();
    if (size() != wanted)
        resize(wanted);
}

bool FormContent::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (event->type() == QEvent::ChildAdded && child->isWidgetType())
            child->installEventFilter(this);
        updateExtent();
    }
    return QWidget::event(event);
}

bool FormContent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The filter stays on a widget that has gone to another parent, so its events are ignored
        // here.
        if (watched->parent() == this)
            updateExtent();
        break;
    default:
        break;
    }
    return false;
}

} // namespace loomvane

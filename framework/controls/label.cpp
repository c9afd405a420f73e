/*
 * Shows plain text and resizes itself to fit it. Changes of caption, AutoSize or font all end in
 * fitText(), which does nothing while AutoSize is off, so the label then keeps the size it has.
 */
#include "framework/controls/label.h"

#include "framework/form/form.h"
#include "framework/form/form_accessible.h"
#include "framework/form/parent_widget.h"

#include <QEvent>

namespace loomvane {

TLabel::TLabel(QObject* owner) : QLabel(parentWidgetFor(owner))
{
    installFormAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::setCaption(const QString& caption)
{
    setText(caption);
    fitText();
}

void TLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    fitText();
}

bool TLabel::event(QEvent* event)
{
    // The base class handles the event first, so that sizeHint() in fitText() is worked out after
    // QLabel has taken in the new font.
    const bool result = QLabel::event(event);
    // A new font (scaling, the form's font) changes the text's size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Polish)
        fitText();
    return result;
}

void TLabel::fitText()
{
    if (autoSize_)
        resize(sizeHint()); // the top-left corner stays
}

} // namespace loomvane

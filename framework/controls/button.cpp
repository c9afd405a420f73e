#include "framework/controls/button.h"

#include "framework/form/form.h"
#include "framework/form/form_accessible.h"
#include "framework/form/parent_widget.h"

#include <QKeyEvent>

namespace loomvane {

TButton::TButton(QObject* owner) : QPushButton(parentWidgetFor(owner))
{
    installFormAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { onClick_.fire(this); });
}

void TButton::setCaption(const QString& caption)
{
    caption_ = caption;
    // '&' would mark a shortcut letter; doubled it is shown as itself.
    QString shown = caption;
    shown.replace(u'&', QStringLiteral("&&"));
    setText(shown);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // A non-default QPushButton ignores Enter; this one clicks, like Space does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace loomvane

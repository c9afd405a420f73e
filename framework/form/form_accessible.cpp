/*
 * Gives Qt's accessibility layer its interfaces for forms, their content widget, buttons and
 * labels, chosen by class name in formFactory(). The tree leaves the content widget out:
 * FormAccessible lists the content's child widgets as its own, and the content reports no
 * children. Buttons and labels find their parent through listingAncestor(), which looks for an
 * ancestor that lists them, so walking up matches walking down. installFormAccessibility()
 * registers the factory.
 */
#include "framework/form/form_accessible.h"

#include "framework/controls/button.h"
#include "framework/controls/label.h"
#include "framework/form/form.h"
#include "framework/form/form_content.h"

namespace loomvane {
namespace {

// The content widget of a form, left out of the tree: its controls belong to the form.
class HiddenContainerAccessible : public QAccessibleWidget
{
public:
    explicit HiddenContainerAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    // The -1 makes listingAncestor() pass over the content widget and climb on to the form.
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* formFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Qt asks again with each base class's name until a factory answers, so a class derived from
    // TForm is matched here too. The name is thus the object's class or a base of it, which the
    // casts rely on.
    if (className == QLatin1String("loomvane::TForm"))
        return new FormAccessible(static_cast<TForm*>(object));
    if (className == QLatin1String("loomvane::FormContent"))
        return new HiddenContainerAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("loomvane::TButton"))
        return new ButtonAccessible(static_cast<TButton*>(object));
    if (className == QLatin1String("loomvane::TLabel"))
        return new LabelAccessible(static_cast<TLabel*>(object));
    return nullptr;
}

} // namespace

FormAccessible::FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

// Built anew on each call, so it follows controls as they come and go. The order is that of the
// child list, so an index holds only until that list changes.
QList<QWidget*> FormAccessible::controls() const
{
    QList<QWidget*> found;
    const QWidget* area = static_cast<const TForm*>(widget())->clientArea();
    // Children need not be widgets, and a child that is a window of its own is not one of the
    // form's controls.
    for (QObject* child : area->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            found.append(control);
    return found;
}

int FormAccessible::childCount() const
{
    return int(controls().size());
}

QAccessibleInterface* FormAccessible::child(int index) const
{
    const QList<QWidget*> all = controls();
    if (index < 0 || index >= all.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(all[index]);
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // Compares widgets and does not ask the child for its parent(), which would lead back here
    // through listingAncestor(). An interface without a widget gives null, which is not in the
    // list, hence -1.
    return int(controls().indexOf(qobject_cast<QWidget*>(child->object())));
}

ButtonAccessible::ButtonAccessible(TButton* button) : QAccessibleWidget(button, QAccessible::Button)
{
    // Objects connected to this signal are reported as controlled by the button.
    addControllingSignal(QStringLiteral("clicked(bool)"));
}

QString ButtonAccessible::text(QAccessible::Text kind) const
{
    const auto* button = static_cast<const TButton*>(widget());
    // The caption is only the fallback: an accessible name set on the widget wins, through the
    // base class.
    if (kind == QAccessible::Name && button->accessibleName().isEmpty())
        return button->caption();
    return QAccessibleWidget::text(kind);
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = static_cast<const TButton*>(widget())->isDown();
    return state;
}

QAccessibleInterface* ButtonAccessible::parent() const
{
    // The direct parent widget may be the content, which lists no children; the base class's
    // answer serves only when no ancestor lists this button.
    QAccessibleInterface* up = listingAncestor(*this, *widget());
    return up ? up : QAccessibleWidget::parent();
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names;
    // Press is offered only while the button is enabled; doAction() tests again because that can
    // change between the two calls.
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& actionName)
{
    // Pressed later, as a click would be: the handler may open a box, and the assistive
    // technology waits for this call to return.
    if (actionName == pressAction() && widget()->isEnabled())
        static_cast<TButton*>(widget())->animateClick();
    else
        QAccessibleWidget::doAction(actionName);
}

LabelAccessible::LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText)
{
}

QString LabelAccessible::text(QAccessible::Text kind) const
{
    const auto* label = static_cast<const TLabel*>(widget());
    if (kind == QAccessible::Name && label->accessibleName().isEmpty())
        return label->caption();
    return QAccessibleWidget::text(kind);
}

QAccessibleInterface* LabelAccessible::parent() const
{
    QAccessibleInterface* up = listingAncestor(*this, *widget());
    return up ? up : QAccessibleWidget::parent();
}

QAccessibleInterface* listingAncestor(const QAccessibleInterface& self, const QWidget& widget)
{
    if (widget.isWindow())
        return nullptr;
    // For a button directly in a form's content, the content answers -1 and the climb goes on
    // until the form finds it in controls(). The nearest ancestor that lists the widget wins.
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(up);
        if (face && face->indexOfChild(&self) >= 0)
            return face;
        // Tested after the window itself has been asked, so a form can answer but nothing beyond
        // it is searched.
        if (up->isWindow())
            break;
    }
    return nullptr;
}

void installFormAccessibility()
{
    // The static's initialiser runs on the first call only, so creating many forms registers the
    // factory once.
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    (void)installed;
}

} // namespace loomvane

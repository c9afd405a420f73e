#pragma once

#include <QAccessibleWidget>

namespace loomvane {

class TButton;
class TLabel;
class TForm;

// What assistive technology sees of a form: a frame whose children are its controls as the
// user sees them, with no scroll area or content widget between.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(TForm* form);
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> controls() const;
};

// A button: named by its caption, pressed through its Press action.
class ButtonAccessible : public QAccessibleWidget
{
public:
    explicit ButtonAccessible(TButton* button);
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QAccessibleInterface* parent() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

// A label: static text named by its caption.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(TLabel* label);
    QString text(QAccessible::Text kind) const override;
    QAccessibleInterface* parent() const override;
};

// The nearest ancestor of widget whose interface counts self among its children, so a
// container the tree leaves out is passed over; nullptr when none in its window does.
QAccessibleInterface* listingAncestor(const QAccessibleInterface& self, const QWidget& widget);

// Lets Qt's accessibility find the interfaces above; safe to call repeatedly.
void installFormAccessibility();

} // namespace loomvane

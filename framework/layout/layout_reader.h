#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>

namespace loomvane {

// Reads a layout description (syntax: layout_parser.h) into root, the object its top-level
// `object Name: TClass` describes (root's class must be TClass):
// - each nested object is made, in order, by the factory registered for its class
//   (component_registry.h), owned by the object it is nested in, and named;
// - when root has a property of that name holding a pointer to a QObject class (a field,
//   e.g. `Q_PROPERTY(TButton* Button1 MEMBER Button1)`), the component is stored in it;
// - each setting is written by name through Qt's property system (QMetaProperty::write, see
//   layout_values.h), `A.B.C` going through the sub-objects that properties A and B hold;
//   every control (a widget other than root) also takes Left, Top, Width, Height, TabOrder,
//   Enabled and Visible;
// - a setting a class declares without modelling it (Q_CLASSINFO("LayoutDeclared", "A,B"))
//   is kept as the object's dynamic property of that name (QObject::property reads it back)
//   and changes nothing;
// - an event setting (a NotifyEvent property, `OnClick = Button1Click`) is bound to root's
//   method `Button1Click(QObject* sender)`, later called through the handler guard;
// - when root is a TForm, its layoutLoaded() runs at the end.
// Anything it cannot read throws an Exception "line N: ...". Then no component made by this
// call is left behind and no field points to one; settings already given to root stay.
void readLayout(QObject& root, QByteArrayView utf8);
// The same for a file, e.g. a Qt resource (":/ui/...").
void readLayoutFile(QObject& root, const QString& path);

} // namespace loomvane

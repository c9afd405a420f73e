#pragma once

class QObject;
class QWidget;

namespace loomvane {

// The widget a control made for owner goes into: a form's client area, the owner itself if
// it is a widget, else nothing. Component factories use it.
QWidget* parentWidgetFor(QObject* owner);

} // namespace loomvane

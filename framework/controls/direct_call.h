#pragma once

class QObject;

namespace loomvane {

// Calls receiver's method methodIndex (an absolute index in its meta-object) with sender as its
// one QObject* argument, straight into the receiver's moc code: what the method throws unwinds
// our frames only, never QMetaMethod::invoke's inside Qt.
//
// A Qt internal, kept to this one place: QObject::qt_metacall is moc's entry point, not public
// API. We rely on InvokeMetaMethod taking the absolute index (each class's moc code takes off
// its base's methods) and an argument array of {return value, first argument}, as moc makes it
// from Qt 6.0 on; built and tested on Qt 6.4 (Debian 12) and 6.8 (Debian 13). The direct call
// tests fail if a Qt update changes that.
void callMethodDirectly(QObject& receiver, int methodIndex, QObject* sender);

} // namespace loomvane

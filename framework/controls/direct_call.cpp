/*
 * Calls a method by index through moc's entry point, passing the sender by address.
 */
#include "framework/controls/direct_call.h"

#include <QObject>

namespace loomvane {

void callMethodDirectly(QObject& receiver, int methodIndex, QObject* sender)
{
    void* args[] = {nullptr, &sender};
    receiver.qt_metacall(QMetaObject::InvokeMetaMethod, methodIndex, args);
}

} // namespace loomvane

/*
 * Delivers an event to one handler, either a function or a receiver's method held by index. fire()
 * runs call() inside the exception guard; call() prefers the function and otherwise goes through
 * callMethodDirectly(). findHandler() turns a method name into the index such a binding needs.
 */
#include "framework/controls/notify_event.h"

#include "framework/controls/direct_call.h"
#include "framework/exceptions/exception_report.h"

#include <QMetaMethod>

namespace loomvane {

NotifyEvent::NotifyEvent(QObject* receiver, int methodIndex)
    : receiver_(receiver), methodIndex_(methodIndex)
{
}

NotifyEvent::NotifyEvent(std::function<void(QObject*)> handler) : function_(std::move(handler)) {}

void NotifyEvent::fire(QObject* sender) const noexcept
{
    callGuarded([&] {
        const NotifyEvent self = *this; // the handler may overwrite *this
        self.call(sender);
    });
}

void NotifyEvent::call(QObject* sender) const
{
    if (function_) {
        function_(sender);
        return;
    }
    // The QPointer becomes null once the receiver is destroyed, so an event that outlives its
    // receiver does nothing.
    QObject* receiver = receiver_.data();
    if (!receiver || methodIndex_ < 0)
        return;
    callMethodDirectly(*receiver, methodIndex_, sender);
}

bool operator==(const NotifyEvent& a, const NotifyEvent& b)
{
    if (a.function_ || b.function_)
        return &a == &b;
    return a.receiver_ == b.receiver_ && a.methodIndex_ == b.methodIndex_;
}

int NotifyEvent::findHandler(const QObject& receiver, const QString& name)
{
    const QMetaObject* meta = receiver.metaObject();
    // The parameter list is part of the lookup: OnTick becomes OnTick(QObject*), and a method with
    // other parameters is not found.
    const QByteArray signature = name.toUtf8() + "(QObject*)";
    const int index = meta->indexOfMethod(signature.constData());
    if (index < 0)
        return -1;
    const QMetaMethod method = meta->method(index);
    if (method.methodType() != QMetaMethod::Slot && method.methodType() != QMetaMethod::Method)
        return -1;
    return index;
}

} // namespace loomvane

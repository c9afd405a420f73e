#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <functional>

namespace loomvane {

// An event slot of a component (OnClick, OnTimer): the handler it calls with the sender.
// The layout binds it to a method `Name(QObject* sender)` of the form; code may bind a function.
class NotifyEvent
{
public:
    NotifyEvent() = default;
    // Binds to the method with that index in receiver's meta-object (absolute index).
    NotifyEvent(QObject* receiver, int methodIndex);
    explicit NotifyEvent(std::function<void(QObject*)> handler);

    // Calls the handler through the guard: nothing it throws leaves this function. A handler
    // may rebind or clear the very event that called it.
    void fire(QObject* sender) const noexcept;

    // Bound to the same method of the same receiver. Functions cannot be compared, so an event
    // bound to one equals only itself, which is all Q_PROPERTY's MEMBER needs to tell a change.
    friend bool operator==(const NotifyEvent& a, const NotifyEvent& b);

    // The method index a layout handler name resolves to in receiver, or -1.
    static int findHandler(const QObject& receiver, const QString& name);

private:
    void call(QObject* sender) const;

    QPointer<QObject> receiver_;
    int methodIndex_ = -1;
    std::function<void(QObject*)> function_;
};

} // namespace loomvane

Q_DECLARE_METATYPE(loomvane::NotifyEvent)

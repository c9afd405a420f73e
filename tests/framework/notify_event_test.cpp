/*
 * Checks how a handler is found by name, how it is called by its method index, and when two
 * NotifyEvents are equal. findHandler turns the name into an index, which then goes either to
 * callMethodDirectly or into a NotifyEvent together with its receiver. The moc file included at
 * the end is needed because the Q_OBJECT classes are declared in this source file.
 */
#include "framework/controls/direct_call.h"
#include "framework/controls/notify_event.h"
#include "tests/support/row_name.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace loomvane::test {
namespace {

class Receiver : public QObject
{
    Q_OBJECT

public:
    QStringList calls;
    QObject* sender = nullptr;

    Q_INVOKABLE void Invokable(QObject* s) { record("Invokable", s); }

public slots:
    void BaseClick(QObject* s) { record("BaseClick", s); }

protected:
    // Neither a slot nor Q_INVOKABLE, so moc does not list it as a method.
    void record(const char* name, QObject* s)
    {
        calls << QString::fromLatin1(name);
        sender = s;
    }
};

// Its methods come after the base's, so each class's moc code must take off the ones before.
class DerivedReceiver : public Receiver
{
    Q_OBJECT

public slots:
    void Click(QObject* s) { record("Click", s); }
    void Throw(QObject*) { throw std::runtime_error("thrown by the handler"); }
};

struct Handler
{
    const char* name;
};

void PrintTo(const Handler& row, std::ostream* out)
{
    *out << row.name;
}

class DirectCall : public ::testing::TestWithParam<Handler>
{
};

TEST_P(DirectCall, ReachesTheMethodOfThatIndexWithTheSender)
{
    DerivedReceiver receiver;
    QObject sender;
    const int index = NotifyEvent::findHandler(receiver, QString::fromLatin1(GetParam().name));
    // A negative index means no such handler, and it must not be passed on to the call below.
    ASSERT_GE(index, 0);
    callMethodDirectly(receiver, index, &sender);
    EXPECT_EQ(receiver.calls, QStringList{QString::fromLatin1(GetParam().name)});
    EXPECT_EQ(receiver.sender, &sender);
}

// A slot of the derived class, a slot of the base and an invokable method of the base.
INSTANTIATE_TEST_SUITE_P(Handlers, DirectCall,
                         ::testing::Values(Handler{"Click"}, Handler{"BaseClick"},
                                           Handler{"Invokable"}),
                         rowName<Handler>);

// Nothing of Qt's between us and the handler catches what it throws.
TEST(DirectCallThrow, WhatTheMethodThrowsReachesTheCaller)
{
    DerivedReceiver receiver;
    const int index = NotifyEvent::findHandler(receiver, QStringLiteral("Throw"));
    ASSERT_GE(index, 0);
    // The null sender does no harm, since Throw ignores its argument.
    EXPECT_THROW(callMethodDirectly(receiver, index, nullptr), std::runtime_error);
}

TEST(DirectCallQtVersion, IsOneWhoseMocCodeWasChecked)
{
    // Stops the build under another major version of Qt, because the direct call depends on the
    // code moc generates.
    static_assert(QT_VERSION_MAJOR == 6, "check direct_call.h's reading of qt_metacall");
    EXPECT_EQ(QT_VERSION_MAJOR, 6);
}

TEST(NotifyEventEquality, FunctionBoundEqualsItselfOnly)
{
    const NotifyEvent event([](QObject*) {});
    const NotifyEvent copy = event;
    EXPECT_TRUE(event == event);
    // Functions cannot be compared for equality, so even a copy made from the same event counts as
    // different.
    EXPECT_FALSE(event == copy);
    EXPECT_FALSE(event == NotifyEvent());
}

TEST(NotifyEventEquality, MethodBoundEqualsTheSameMethodOfTheSameReceiver)
{
    DerivedReceiver receiver;
    DerivedReceiver other;
    const int click = NotifyEvent::findHandler(receiver, QStringLiteral("Click"));
    const int base = NotifyEvent::findHandler(receiver, QStringLiteral("BaseClick"));
    EXPECT_TRUE(NotifyEvent(&receiver, click) == NotifyEvent(&receiver, click));
    EXPECT_FALSE(NotifyEvent(&receiver, click) == NotifyEvent(&receiver, base));
    // Same class and same index, but another object, so the receiver has to be part of the
    // comparison.
    EXPECT_FALSE(NotifyEvent(&receiver, click) == NotifyEvent(&other, click));
    EXPECT_TRUE(NotifyEvent() == NotifyEvent());
}

} // namespace
} // namespace loomvane::test

#include "notify_event_test.moc"

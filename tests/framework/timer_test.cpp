/*
 * Drives TTimer through its switch, interval and handler, and checks with helpers whether it is
 * counting and how much time remains. Ticks of a running timer come only while events are handled,
 * so tests that need them wait in QTest::qWaitFor, while others call tick() directly. StarvedTimer
 * is used where a start has to fail: after failNextStart() the next start fails, and the error is
 * either thrown or kept for takeWriteError(), depending on how the setter was reached.
 */
#include "events.h"
#include "framework/controls/timer.h"
#include "framework/exceptions/exceptions.h"
#include "printers.h"
#include "tests/support/starved_timer.h"
#include "tests/support/timer_state.h"

#include <QTest>
#include <gtest/gtest.h>

namespace loomvane {
namespace {

TEST(Timer, NewTimerIsOnWithAPeriodOfOneSecond)
{
    TTimer timer;
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_TRUE(test::isCounting(timer));
    EXPECT_GT(test::remainingTime(timer), 900);
}

TEST(Timer, TicksCallOnTimerWithTheTimerAsSender)
{
    TTimer timer;
    QObject* sender = nullptr;
    int ticks = 0;
    timer.setOnTimer(NotifyEvent([&](QObject* s) {
        sender = s;
        ++ticks;
    }));
    timer.setInterval(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    EXPECT_EQ(sender, &timer);
}

TEST(Timer, SwitchingOnWhenOnDoesNotRestartThePeriod)
{
    TTimer timer;
    timer.setEnabled(false);
    timer.setInterval(10000);
    timer.setEnabled(true);
    // Some 50 ms have to pass first, or a restart could not be told apart: it would put the
    // remaining time back near 10000, above the value read next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::remainingTime(timer) < 9950; }));
    const int before = test::remainingTime(timer);
    timer.setEnabled(true);
    EXPECT_LE(test::remainingTime(timer), before);
}

TEST(Timer, NewIntervalStartsANewPeriod)
{
    TTimer timer;
    timer.setInterval(10000);
    timer.setInterval(50);
    EXPECT_TRUE(test::isCounting(timer));
    EXPECT_LE(test::remainingTime(timer), 50);
}

TEST(Timer, SwitchedOffOrIntervalZeroItDoesNotCount)
{
    TTimer timer;
    int ticks = 0;
    timer.setOnTimer(NotifyEvent([&](QObject*) { ++ticks; }));
    timer.setEnabled(false);
    EXPECT_FALSE(test::isCounting(timer));
    timer.setEnabled(true);
    // A negative interval is stored as 0. The timer then still reports that it is on but does not
    // count, so counting needs both the switch and an interval above 0.
    timer.setInterval(-5);
    EXPECT_EQ(timer.interval(), 0);
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_FALSE(test::isCounting(timer));
    // A Qt timer with interval 0 fires on each pass of the event loop, so a timer wrongly started
    // with 0 would tick here.
    test::drainEvents();
    EXPECT_EQ(ticks, 0);
}

TEST(Timer, StartThatFailsThrowsAndLeavesTheTimerOff)
{
    test::StarvedTimer timer;
    // Off first, because setEnabled(true) on a timer that is already on starts nothing, and then
    // nothing could fail.
    timer.setEnabled(false);
    timer.failNextStart();
    try {
        timer.setEnabled(true);
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not enough timers available"));
    }
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_FALSE(test::isCounting(timer));
    // The failure was one attempt's, not the timer's for good.
    timer.setEnabled(true);
    EXPECT_TRUE(test::isCounting(timer));
}

// Qt's property system calls the setter from its own frames, so a failed start written as a
// property is kept for the writer to take, once, instead of being thrown through Qt.
TEST(Timer, StartThatFailsThroughAPropertyWriteIsKeptNotThrown)
{
    test::StarvedTimer timer;
    timer.setEnabled(false);
    EXPECT_EQ(timer.takeWriteError(), nullptr);
    timer.failNextStart();
    bool written = false;
    EXPECT_NO_THROW(written = timer.setProperty("Enabled", true));
    // True means that the property was found and the setter called, not that the timer started.
    EXPECT_TRUE(written);
    EXPECT_FALSE(timer.isEnabled());
    const std::exception_ptr error = timer.takeWriteError();
    // Stops the test on null, which std::rethrow_exception must not be given.
    ASSERT_NE(error, nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not enough timers available"));
    }
    EXPECT_EQ(timer.takeWriteError(), nullptr) << "taken once";

    // A running timer given a new interval restarts, and that start can fail too.
    timer.setEnabled(true);
    timer.failNextStart();
    EXPECT_NO_THROW(timer.setProperty("Interval", 250));
    EXPECT_NE(timer.takeWriteError(), nullptr);
    EXPECT_FALSE(timer.isEnabled());
}

TEST(Timer, TickGoesThroughTheGuard)
{
    TTimer timer;
    // tick() calls the handler even while the timer is off, so this test needs no event loop.
    timer.setEnabled(false);
    bool called = false;
    timer.setOnTimer(NotifyEvent([&](QObject*) {
        called = true;
        throw Exception(QStringLiteral("escaped"));
    }));
    timer.tick(); // no application object: the message goes to standard error
    EXPECT_TRUE(called);
}

TEST(Timer, HandlerMaySwitchItsOwnTimerOffAndClearItself)
{
    TTimer timer;
    int ticks = 0;
    timer.setOnTimer(NotifyEvent([&](QObject*) {
        ++ticks;
        timer.setEnabled(false);
        // Replaces the handler during its own call, so this stays the last statement: nothing
        // captured is touched after it.
        timer.setOnTimer(NotifyEvent());
    }));
    timer.setInterval(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 1; }));
    EXPECT_FALSE(test::isCounting(timer));
    timer.tick();
    EXPECT_EQ(ticks, 1);
}

} // namespace
} // namespace loomvane

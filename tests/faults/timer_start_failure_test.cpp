#include "tests/support/main_window.h"
#include "tests/support/row_name.h"
#include "tests/support/timer_state.h"

#include <QTimer>

namespace loomvane::faults {

using testing::MainWindow;
namespace {

struct StartAttempt
{
    const char* name;
    int ticksBefore; // -1: the window as created; else ticks of a run stopped before
};

void PrintTo(const StartAttempt& row, std::ostream* out)
{
    *out << row.name;
}

class TimerStartFailure : public MainWindow, public ::testing::WithParamInterface<StartAttempt>
{
};

// Handles events until a probe timer with the same short period has fired often enough that
// the feed's timer, were it counting, would have ticked too.
void giveTimersAChance(int interval)
{
    int fired = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] { ++fired; });
    probe.start(interval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired >= 20; }));
}

// No timer left: Start has already emptied the chart and reset the count when switching the
// timer on fails; the box says so and nothing ticks.
TEST_P(TimerStartFailure, ShowsTheBoxLeavesTheChartEmptyAndNothingTicks)
{
    constexpr int shortPeriod = 5; // so a tick that should not come would come soon
    if (GetParam().ticksBefore >= 0) {
        start();
        ticks(GetParam().ticksBefore);
        stop();
    }
    form->Timer1->setInterval(shortPeriod);
    test::starved(form->Timer1).failNextStart();
    start();

    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Not enough timers available."));
    EXPECT_EQ(box->windowTitle(), app->title());
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(form->Series1->count(), 0);
    EXPECT_EQ(form->counter(), 0);
    EXPECT_FALSE(form->Timer1->isEnabled());
    EXPECT_FALSE(test::isCounting(*form->Timer1));
    giveTimersAChance(shortPeriod);
    EXPECT_EQ(form->Series1->count(), 0) << "no tick follows";

    dismiss(box);
    EXPECT_TRUE(noBoxFollows());

    // The next Start finds a timer and the feed runs from 0.
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Series1->count() >= 3; }));
    stop();
    EXPECT_EQ(xs(), heldAfter(form->counter()));
    EXPECT_TRUE(noBoxFollows());
}

INSTANTIATE_TEST_SUITE_P(Windows, TimerStartFailure,
                         ::testing::Values(StartAttempt{"fresh_window", -1},
                                           StartAttempt{"after_a_short_run", 7},
                                           StartAttempt{"after_a_full_chart", 33}),
                         test::rowName<StartAttempt>);

// Start while running does not touch the running timer, so it cannot run out of timers.
TEST_F(MainWindow, StartWhileRunningNeedsNoNewTimer)
{
    start();
    ticks(5);
    test::starved(form->Timer1).failNextStart();
    start();
    EXPECT_TRUE(noBoxFollows());
    EXPECT_TRUE(test::isCounting(*form->Timer1));
    EXPECT_EQ(form->Series1->count(), 0);
    ticks(3);
    EXPECT_EQ(xs(), range(0, 2));
}

} // namespace
} // namespace loomvane::faults

#include "tests/faults/main_window_with_failing_adds.h"
#include "tests/support/row_name.h"
#include "tests/support/timer_state.h"

namespace loomvane::faults {

namespace {

struct FailedTick
{
    const char* name;
    int ticksBefore; // successful ticks since Start before the one that fails
};

void PrintTo(const FailedTick& row, std::ostream* out)
{
    *out << row.name;
}

class SeriesAddFailure : public MainWindowWithFailingAdds,
                         public ::testing::WithParamInterface<FailedTick>
{
};

// Memory runs out while a tick stores its bar: the box tells, nothing is counted, and the next
// tick makes the same bar again, so the run goes on with no gap and no double.
TEST_P(SeriesAddFailure, ShowsTheBoxAndTheNextTickReusesTheSameX)
{
    const int n = GetParam().ticksBefore;
    start();
    ticks(n);
    series().failNextAdd();
    ticks(1);

    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr) << "the failure is shown";
    EXPECT_EQ(box->text(), QStringLiteral("Out of memory."));
    EXPECT_EQ(box->windowTitle(), app->title());
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);

    EXPECT_EQ(form->counter(), n) << "the failed tick counts nothing";
    // The oldest bar had already left when the add failed; the rest are untouched.
    EXPECT_EQ(xs(), range(std::max(0, n - 19), n - 1));
    EXPECT_TRUE(form->Timer1->isEnabled());
    EXPECT_TRUE(test::isCounting(*form->Timer1)) << "the timer stays on";

    ticks(1); // while the box is open, as the running timer would
    ASSERT_FALSE(form->Series1->bars().isEmpty());
    EXPECT_EQ(form->Series1->bars().back().x, double(n)) << "same X as the failed tick";
    EXPECT_EQ(form->counter(), n + 1);
    EXPECT_EQ(xs(), heldAfter(n + 1));

    ticks(30);
    EXPECT_EQ(form->counter(), n + 31);
    EXPECT_EQ(xs(), heldAfter(n + 31)) << "no bar lost or doubled";

    dismiss(box);
    EXPECT_TRUE(noBoxFollows()) << "one failure, one box";
}

INSTANTIATE_TEST_SUITE_P(Ticks, SeriesAddFailure,
                         ::testing::Values(FailedTick{"first_tick", 0}, FailedTick{"ninth_tick", 8},
                                           FailedTick{"last_tick_before_full", 19},
                                           FailedTick{"first_tick_that_drops_the_oldest", 20},
                                           FailedTick{"long_run", 57}),
                         test::rowName<FailedTick>);

TEST_F(MainWindowWithFailingAdds, RepeatedAddFailuresShowOneBoxAndTakeOnlyTheOldestBar)
{
    start();
    ticks(25);
    for (int i = 0; i < 10; ++i) {
        series().failNextAdd();
        ticks(1);
        QCoreApplication::processEvents();
    }
    QMessageBox* box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(form->counter(), 25);
    // The first failure took the oldest bar out; with 19 held the others remove nothing.
    EXPECT_EQ(xs(), range(6, 24));
    dismiss(box);
    EXPECT_TRUE(noBoxFollows()) << "the same error does not pile up boxes";

    ticks(20);
    EXPECT_EQ(xs(), heldAfter(45));
}

} // namespace
} // namespace loomvane::faults

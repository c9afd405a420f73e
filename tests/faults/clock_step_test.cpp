#include "chart/geometry/chart_geometry.h"
#include "chart/t_chart.h"
#include "runtime/date_time_format.h"
#include "tests/support/main_window.h"
#include "tests/support/row_name.h"

#include <functional>

namespace loomvane::faults {

using testing::MainWindow;
namespace {

struct ClockStep
{
    const char* name;
    QDateTime before; // the clock at the first tick
    QDateTime after;  // where the clock stands after the step
};

QDateTime local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

void PrintTo(const ClockStep& step, std::ostream* out)
{
    *out << step.name;
}

// The main window with a clock the test sets; the system's clock until it does.
class SetClock : public MainWindow
{
protected:
    test::ObservedForm1* makeForm() override
    {
        return app->createForm<test::ObservedForm1>(
            nullptr, [this] { return clock ? clock() : SystemClock{}.now(); });
    }

    std::function<QDateTime()> clock;
};

class ClockSteps : public SetClock, public ::testing::WithParamInterface<ClockStep>
{
protected:
    // Ticks once a second from `from` on, and returns the labels those ticks should carry.
    QStringList tickFrom(const QDateTime& from, int n)
    {
        QStringList labels;
        for (int i = 0; i < n; ++i) {
            now = from.addSecs(i);
            labels << formatDateTime(u"yyyy.mm.dd hh:nn:ss", now);
            ticks(1);
        }
        return labels;
    }

    QStringList heldLabels() const
    {
        QStringList out;
        for (const auto& bar : form->Series1->bars())
            out << bar.label;
        return out;
    }

    QDateTime now;
};

// The labels follow the clock wherever it goes; X counts on regardless, so the bars stay in the
// order they were added even when their times run backwards.
TEST_P(ClockSteps, LabelsFollowTheClockAndXKeepsCounting)
{
    clock = [this] { return now; };
    start();
    const QStringList early = tickFrom(GetParam().before, 12);
    const QStringList late = tickFrom(GetParam().after, 12);

    EXPECT_EQ(form->counter(), 24);
    EXPECT_EQ(xs(), heldAfter(24));
    EXPECT_EQ(heldLabels(), early.mid(4) + late);

    // The chart lays the bars out by X, the leftmost label first, whatever the times say.
    const auto geometry = form->Chart1->currentGeometry();
    ASSERT_EQ(geometry.xLabels.size(), 20);
    EXPECT_TRUE(geometry.xLabels.front().drawn);
    EXPECT_EQ(geometry.xLabels.front().text, early[4]);
    for (qsizetype i = 1; i < geometry.xLabels.size(); ++i)
        EXPECT_LT(geometry.xLabels[i - 1].tickX, geometry.xLabels[i].tickX);
    EXPECT_FALSE(form->Chart1->grab().isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ClockSteps,
    ::testing::Values(
        ClockStep{"back_one_hour", local(2011, 3, 7, 9, 5, 2), local(2011, 3, 7, 8, 5, 2)},
        ClockStep{"back_within_the_same_second", local(2011, 3, 7, 9, 5, 2, 999),
                  local(2011, 3, 7, 9, 5, 13, 1)},
        ClockStep{"back_over_new_year", local(2012, 1, 1, 0, 0, 1),
                  local(2011, 12, 31, 23, 59, 50)},
        ClockStep{"back_to_1970", local(2011, 3, 7, 9, 5, 2), local(1970, 1, 1, 0, 0, 0)},
        ClockStep{"forward_one_day", local(2011, 3, 7, 9, 5, 2), local(2011, 3, 8, 9, 5, 2)},
        ClockStep{"forward_onto_a_leap_day", local(2024, 2, 28, 23, 59, 55),
                  local(2024, 2, 29, 12, 0, 0)},
        ClockStep{"forward_decades", local(2011, 3, 7, 9, 5, 2), local(2099, 12, 31, 23, 59, 0)},
        ClockStep{"forward_past_9999", local(2011, 3, 7, 9, 5, 2), local(10000, 1, 1, 0, 0, 0)}),
    test::rowName<ClockStep>);

// The clock stands still (or repeats a second): every tick still adds its own bar.
TEST_F(SetClock, AStoppedClockStillGivesEveryTickItsBar)
{
    const QDateTime frozen = local(2011, 3, 7, 9, 5, 2);
    clock = [&] { return frozen; };
    start();
    ticks(25);
    EXPECT_EQ(xs(), heldAfter(25));
    for (const auto& bar : form->Series1->bars())
        EXPECT_EQ(bar.label, QStringLiteral("2011.03.07 09:05:02"));
}

} // namespace
} // namespace loomvane::faults

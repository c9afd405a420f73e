/*
 * Checks the bar series as its users see it: where addXY places a bar and which index it returns,
 * what removal and clearing leave, which input is refused, who owns the series and when the chart
 * repaints. Insertion has a table of cases; the other tests on stored bars share a fixture with
 * five bars at x = 0 to 4. Refused calls must leave the bars as they were, so those tests compare
 * with a copy taken before.
 */
#include "chart/t_bar_series.h"
#include "chart/t_chart.h"
#include "tests/support/row_name.h"

#include <QPointer>
#include <QTest>
#include <cmath>
#include <concepts>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace loomvane;

namespace {

// What the feed relies on, checked where it is built.
template <class S>
concept FeedSeries = requires(S s, const S cs, double v, const QString& label)
{
    // Fails at compile time if a call is missing or if count() or addXY() returns something other
    // than int.
    s.clear();
    {
        cs.count()
        } -> std::same_as<int>;
    s.removeAt(0);
    {
        s.addXY(v, v, label, S::DefaultColor)
        } -> std::same_as<int>;
};
static_assert(FeedSeries<TBarSeries>);
static_assert(TBarSeries::DefaultColor == 0x20000000);

QList<double> xs(const TBarSeries& series)
{
    QList<double> out;
    for (const auto& bar : series.bars())
        out.append(bar.x);
    return out;
}

struct InsertCase
{
    const char* name;
    TChartValueList::TChartListOrder order;
    QList<double> added;
    // The index each call returned at that moment; later insertions may have moved the bar since.
    QList<int> returned;
    QList<QString> labels; // afterwards, in place order
};

void PrintTo(const InsertCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddXY : public testing::TestWithParam<InsertCase>
{
};

TEST_P(AddXY, PutsEachBarWhereTheOrderWantsIt)
{
    const InsertCase& c = GetParam();
    TChart chart;
    // Declared after the chart, so it is destroyed first and has left the chart before the chart
    // deletes the series it still owns.
    TBarSeries series(&chart);
    series.xValues()->setOrder(c.order);
    QList<int> returned;
    // The label is the number of the call, so the labels read in place order show which call's bar
    // ended up where.
    for (qsizetype i = 0; i < c.added.size(); ++i)
        returned.append(
            series.addXY(c.added[i], 10 * i, QString::number(i), TBarSeries::DefaultColor));
    EXPECT_EQ(returned, c.returned);
    QList<QString> labels;
    for (const auto& bar : series.bars())
        labels.append(bar.label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(series.count(), c.added.size());
}

// Traced for {3, 4, -1}: 3 goes to 0, 4 behind it to 1, and -1 in front of both to 0, which leaves
// calls 2, 0, 1. Equal x keep the order in which they were added.
INSTANTIATE_TEST_SUITE_P(
    Orders, AddXY,
    testing::Values(
        InsertCase{"ascending_appends_rising_x",
                   TChartValueList::loAscending,
                   {0, 1, 2},
                   {0, 1, 2},
                   {"0", "1", "2"}},
        InsertCase{"ascending_inserts_before_larger_x",
                   TChartValueList::loAscending,
                   {0, 2, 1},
                   {0, 1, 1},
                   {"0", "2", "1"}},
        InsertCase{"ascending_puts_equal_x_behind",
                   TChartValueList::loAscending,
                   {5, 5, 5},
                   {0, 1, 2},
                   {"0", "1", "2"}},
        InsertCase{"ascending_smallest_goes_first",
                   TChartValueList::loAscending,
                   {3, 4, -1},
                   {0, 1, 0},
                   {"2", "0", "1"}},
        InsertCase{
            "descending", TChartValueList::loDescending, {1, 3, 2}, {0, 0, 1}, {"1", "2", "0"}},
        InsertCase{"none_appends", TChartValueList::loNone, {2, 0, 1}, {0, 1, 2}, {"0", "1", "2"}}),
    test::rowName<InsertCase>);

class Series : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int x = 0; x < 5; ++x)
            series->addXY(x, 100 + x, QStringLiteral("bar %1").arg(x), TBarSeries::DefaultColor);
    }
    TChart chart;
    // The chart must be declared above, as its address is needed here. It also deletes the series,
    // so the fixture does not.
    TBarSeries* series = new TBarSeries(&chart);
};

TEST_F(Series, StoresWhatWasAdded)
{
    series->addXY(7, 42.5, "seven", 0x00FF00);
    const TBarSeries::Bar& bar = series->bars().back();
    EXPECT_EQ(bar, (TBarSeries::Bar{7, 42.5, "seven", 0x00FF00}));
    EXPECT_EQ(series->bars()[0].color, TBarSeries::DefaultColor);
}

TEST_F(Series, RemovingAtZeroMovesTheRestUp)
{
    series->removeAt(0);
    EXPECT_EQ(series->count(), 4);
    EXPECT_EQ(xs(*series), (QList<double>{1, 2, 3, 4}));
    EXPECT_EQ(series->bars()[0].label, "bar 1");
}

TEST_F(Series, RemovingInTheMiddleKeepsTheOthers)
{
    series->removeAt(2);
    EXPECT_EQ(xs(*series), (QList<double>{0, 1, 3, 4}));
}

TEST_F(Series, ClearRemovesEverything)
{
    series->clear();
    EXPECT_EQ(series->count(), 0);
    // Index 0 shows that the series is usable again and starts from the front.
    EXPECT_EQ(series->addXY(9, 1, "after", TBarSeries::DefaultColor), 0);
}

TEST_F(Series, ScrollingKeepsTwentyBarsInOrder)
{
    series->clear();
    for (int x = 0; x < 45; ++x) {
        if (series->count() >= 20)
            series->removeAt(0);
        // The first twenty bars land at their own x. From then on one is removed before each
        // addition, so 19 remain and the new bar lands at 19. After 45 rounds x = 25 to 44 are
        // left.
        EXPECT_EQ(series->addXY(x, x % 7, "t", TBarSeries::DefaultColor), std::min(x, 19));
    }
    ASSERT_EQ(series->count(), 20);
    EXPECT_EQ(series->bars().front().x, 25);
    EXPECT_EQ(series->bars().back().x, 44);
}

class BadIndex : public Series, public testing::WithParamInterface<int>
{
};

TEST_P(BadIndex, ThrowsAndChangesNothing)
{
    const QList<TBarSeries::Bar> before = series->bars();
    try {
        series->removeAt(GetParam());
        // Reached only if removeAt accepted the index; FAIL then leaves the test.
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(),
                     ("List index out of bounds (" + std::to_string(GetParam()) + ")").c_str());
    }
    EXPECT_EQ(series->bars(), before);
}

// With five bars 5 is the first index past the end. Test names cannot hold a minus sign, so -1
// becomes "minus_1".
INSTANTIATE_TEST_SUITE_P(Indices, BadIndex, testing::Values(-1, 5, 6, 1000), [](const auto& info) {
    return info.param < 0 ? "minus_" + std::to_string(-info.param)
                          : "at_" + std::to_string(info.param);
});

TEST_F(Series, RemovingFromAnEmptySeriesThrows)
{
    series->clear();
    EXPECT_THROW(series->removeAt(0), std::out_of_range);
}

TEST_F(Series, ValuesThatAreNotFiniteAreRefused)
{
    const QList<TBarSeries::Bar> before = series->bars();
    // NaN and both infinities are tried as x and as y, since either one alone must be enough for a
    // refusal.
    for (const double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        EXPECT_THROW(series->addXY(bad, 1, "x", TBarSeries::DefaultColor), std::invalid_argument);
        EXPECT_THROW(series->addXY(1, bad, "y", TBarSeries::DefaultColor), std::invalid_argument);
    }
    EXPECT_EQ(series->bars(), before);
}

TEST_F(Series, ChoosingAscendingOrderSortsTheBarsHeld)
{
    // Without an order the two new bars stay at the end, giving 0, 1, 2, 3, 4, -3, 2, so the
    // switch to ascending has something to sort.
    series->xValues()->setOrder(TChartValueList::loNone);
    series->addXY(-3, 1, "first now", TBarSeries::DefaultColor);
    series->addXY(2, 1, "behind the other 2", TBarSeries::DefaultColor);
    series->xValues()->setOrder(TChartValueList::loAscending);
    EXPECT_EQ(xs(*series), (QList<double>{-3, 0, 1, 2, 2, 3, 4}));
    // The sort must be stable: of the two bars at x = 2 the one added later comes second, at index
    // 4.
    EXPECT_EQ(series->bars()[4].label, "behind the other 2");
}

TEST(SeriesOwnership, TheChartOwnsItsSeries)
{
    // A QPointer turns null when its object is destroyed, so the deletion can be seen without
    // touching freed memory.
    QPointer<TBarSeries> series;
    {
        TChart chart;
        series = new TBarSeries(&chart);
        EXPECT_EQ(series->parent(), &chart);
        EXPECT_EQ(series->chart(), &chart);
    }
    EXPECT_TRUE(series.isNull());
}

TEST(SeriesOwnership, ADeletedSeriesLeavesTheChart)
{
    TChart chart;
    auto* first = new TBarSeries(&chart);
    auto* second = new TBarSeries(&chart);
    delete first;
    // A deleted series left in the list would be a dangling pointer for the chart.
    EXPECT_EQ(chart.seriesList(), QList<TBarSeries*>{second});
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    int countAtPaint = -1;
    // Must be set before the first paint arrives, as the filter uses it unchecked.
    const TBarSeries* series = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // The filter runs before the chart handles the event, so this is the number of bars
            // that paint starts from.
            countAtPaint = series->count();
        }
        return false;
    }
};

TEST(SeriesRepaint, ChangesOnlyScheduleOnePaintThatShowsThemAll)
{
    TChart chart;
    chart.resize(497, 273);
    auto* series = new TBarSeries(&chart);
    for (int x = 0; x < 20; ++x)
        series->addXY(x, x, "t", TBarSeries::DefaultColor);
    PaintCounter counter;
    counter.series = series;
    chart.installEventFilter(&counter);
    chart.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    // Showing a window can cause more than one paint; the rest are let through here so that they
    // do not count below.
    QCoreApplication::processEvents();

    counter.paints = 0;
    series->removeAt(0);
    series->addXY(20, 5, "t", TBarSeries::DefaultColor);
    EXPECT_EQ(counter.paints, 0) << "a change painted at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    // One bar removed and one added makes 20 again; 19 would mean a paint between the two changes.
    EXPECT_EQ(counter.countAtPaint, 20);
    // Gives a second paint, if one was scheduled, the chance to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1) << "the removal and the addition painted apart";
}

} // namespace

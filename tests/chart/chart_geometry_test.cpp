/*
 * Checks the layout that computeChartGeometry works out from bars, a series colour, a widget size
 * and font metrics, without painting anything. The GeometryLayout tests run the same rules over
 * many sets of bars: everything fits the widget, bars follow the axis ranges, and X labels are
 * thinned out from left to right. Single tests then pin down special layouts such as one bar, no
 * bars and tiny widgets, and VerticalAxis checks how the value axis picks its step. Expected
 * positions are derived from the returned plot rectangle rather than fixed pixels, so they hold
 * whatever room the font takes.
 */
#include "chart/geometry/axis_scale.h"
#include "chart/geometry/chart_geometry.h"
#include "tests/support/row_name.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

using namespace loomvane::chart;

namespace {

const QSizeF ChartSize(497, 273);
const QColor Red(0xE5, 0x2B, 0x25);

// A function and not a constant, because fonts can be used only once the application object
// exists, which is later than static initialisation.
QFontMetricsF metrics()
{
    return QFontMetricsF(QApplication::font());
}

// count bars with X = firstX, firstX + 1, ..., values from ys (repeated), date-time labels.
QList<Bar> makeBars(int count, double firstX = 0, QList<double> ys = {300, 720, 999, 15, 480})
{
    QList<Bar> bars;
    const QDateTime start(QDate(2011, 3, 7), QTime(9, 5, 2));
    // The values wrap round, so with the default five, bar 5 is 300 again; ys must not be empty
    // unless count is 0. Label times count from i, not from X, so a shifted firstX leaves the
    // texts unchanged.
    for (int i = 0; i < count; ++i)
        bars.append({firstX + i, ys[i % ys.size()],
                     start.addSecs(i).toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")),
                     DefaultBarColor});
    return bars;
}

// Whether the step is 1, 2 or 5 times a power of ten. Dividing by the power of ten at or below it
// leaves the leading factor: 200 / 100 = 2 passes, 0.25 / 0.1 = 2.5 does not. The step must be
// above 0 for the logarithm.
bool isOneTwoFive(double step)
{
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
           std::abs(mantissa - 5) < 1e-9;
}

struct LayoutCase
{
    const char* name;
    QList<Bar> bars;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeometryLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(GeometryLayout, EverythingLiesInsideTheWidget)
{
    const ChartGeometry g = computeChartGeometry(GetParam().bars, Red, ChartSize, metrics());
    const QRectF bounds(QPointF(0, 0), ChartSize);
    EXPECT_TRUE(bounds.contains(g.plot)) << "plot";
    for (const XLabel& label : g.xLabels)
        EXPECT_TRUE(bounds.contains(label.rect)) << qPrintable(label.text);
    for (const YTick& tick : g.yTicks)
        EXPECT_TRUE(bounds.contains(tick.rect)) << qPrintable(tick.text);
    // Bars sparse in X can be wider than their spacing (the painter clips them to the plot);
    // their places and heights stay inside.
    for (const BarBox& bar : g.bars) {
        // Strictly inside, since the X range reaches one unit past the outermost bars.
        EXPECT_GT(bar.rect.center().x(), g.plot.left());
        EXPECT_LT(bar.rect.center().x(), g.plot.right());
        // The tallest bar may end exactly on the plot's edge, so rounding errors need a little
        // slack here.
        EXPECT_GE(bar.rect.top(), g.plot.top() - 1e-9);
        EXPECT_LE(bar.rect.bottom(), g.plot.bottom() + 1e-9);
    }
}

TEST_P(GeometryLayout, BarsFollowTheAxisRules)
{
    const QList<Bar>& bars = GetParam().bars;
    const ChartGeometry g = computeChartGeometry(bars, Red, ChartSize, metrics());
    // Without bars there is no first element to start the search for the extremes from, so the
    // empty row has to leave here.
    if (bars.isEmpty()) {
        EXPECT_TRUE(g.bars.isEmpty());
        EXPECT_EQ(g.barWidth, 0);
        return;
    }
    // The extremes are searched for, because the bars need not come sorted by X.
    double minX = bars[0].x, maxX = bars[0].x;
    for (const Bar& bar : bars) {
        minX = std::min(minX, bar.x);
        maxX = std::max(maxX, bar.x);
    }
    // One unit of room on either side: bars at X 0, 4 and 10 give a range from -1 to 11.
    EXPECT_DOUBLE_EQ(g.xRange.min, minX - 1);
    EXPECT_DOUBLE_EQ(g.xRange.max, maxX + 1);
    // The width depends on the number of bars, not on their X. Three bars at 0, 4 and 10 are each
    // 0.7 / 4 = 0.175 of the plot wide, while the first one's centre is only 1/12, about 0.083,
    // from the left edge, so it sticks out a little.
    EXPECT_DOUBLE_EQ(g.barWidth, 0.7 * g.plot.width() / (bars.size() + 1));
    // The loop reads both lists with the index of the input bar, so they must match it in length
    // and in order.
    ASSERT_EQ(g.bars.size(), bars.size());
    ASSERT_EQ(g.xLabels.size(), bars.size());
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const QRectF& r = g.bars[i].rect;
        EXPECT_NEAR(r.center().x(), g.xToPixel(bars[i].x), 1e-9) << i;
        EXPECT_NEAR(r.width(), g.barWidth, 1e-9) << i;
        // From 0 to the value, whichever side of 0 that is.
        EXPECT_NEAR(r.bottom(), g.yToPixel(std::min(bars[i].y, 0.0)), 1e-9) << i;
        // Pixel y grows downwards, so a bar of -40 has its top at the pixel of 0 and its bottom at
        // that of -40.
        EXPECT_NEAR(r.top(), g.yToPixel(std::max(bars[i].y, 0.0)), 1e-9) << i;
        EXPECT_EQ(g.bars[i].color, Red) << i;
        // The x axis shows the bars' labels, centred under them, never the X numbers.
        EXPECT_EQ(g.xLabels[i].text, bars[i].label);
        EXPECT_NEAR(g.xLabels[i].rect.center().x(), r.center().x(), 1e-9) << i;
        EXPECT_NEAR(g.xLabels[i].tickX, r.center().x(), 1e-9) << i;
    }
}

TEST_P(GeometryLayout, LeftmostLabelIsDrawnAndDrawnLabelsKeepClear)
{
    const ChartGeometry g = computeChartGeometry(GetParam().bars, Red, ChartSize, metrics());
    // Holds for the row without bars too, as an empty chart still has its "0" label.
    ASSERT_FALSE(g.xLabels.isEmpty());
    // Labels come in the order of the bars, but room is given out from left to right, so a sorted
    // copy is walked.
    QList<XLabel> sorted = g.xLabels;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const XLabel& a, const XLabel& b) { return a.tickX < b.tickX; });
    EXPECT_TRUE(sorted.front().drawn);
    const XLabel* last = &sorted.front();
    double lastMargin = 0;
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        // Each label asks for a tenth of its own width on either side. Two neighbours 100 pixels
        // wide therefore need 20 pixels between them.
        const double margin = 0.1 * sorted[i].rect.width();
        const bool clear = sorted[i].rect.left() - margin >= last->rect.right() + lastMargin;
        EXPECT_EQ(sorted[i].drawn, clear) << qPrintable(sorted[i].text);
        // Only a drawn label becomes the one to keep clear of; a skipped label takes no room from
        // those after it.
        if (sorted[i].drawn) {
            last = &sorted[i];
            lastMargin = margin;
        }
    }
}

// The negative row has four values for five bars, so the last bar repeats -40. In the all-zero row
// the values span nothing, which would leave no scale to divide by without a substitute range.
INSTANTIATE_TEST_SUITE_P(
    BarCounts, GeometryLayout,
    testing::Values(LayoutCase{"no_bars", {}}, LayoutCase{"one_bar", makeBars(1)},
                    LayoutCase{"two_bars", makeBars(2)}, LayoutCase{"twenty_bars", makeBars(20)},
                    LayoutCase{"twenty_bars_scrolled_on", makeBars(20, 137)},
                    LayoutCase{"gaps_between_x",
                               {{0, 5, "a", DefaultBarColor},
                                {4, 9, "b", DefaultBarColor},
                                {10, 1, "c", DefaultBarColor}}},
                    LayoutCase{"unordered_x",
                               {{3, 5, "three", DefaultBarColor},
                                {1, 9, "one", DefaultBarColor},
                                {2, 1, "two", DefaultBarColor}}},
                    LayoutCase{"negative_values", makeBars(5, 0, {-40, 60, -100, 20})},
                    LayoutCase{"all_zero", makeBars(20, 0, {0})}),
    loomvane::test::rowName<LayoutCase>);

// With one bar the range is X - 1 to X + 1, which puts it in the centre, and the plot is shared by
// 1 + 1 spaces.
TEST(Geometry, OneBarStandsInTheMiddle)
{
    const ChartGeometry g = computeChartGeometry(makeBars(1), Red, ChartSize, metrics());
    ASSERT_EQ(g.bars.size(), 1);
    EXPECT_DOUBLE_EQ(g.bars[0].rect.center().x(), g.plot.center().x());
    EXPECT_DOUBLE_EQ(g.bars[0].rect.width(), 0.7 * g.plot.width() / 2);
    EXPECT_TRUE(g.xLabels[0].drawn);
}

TEST(Geometry, TwentyBarsShareTheAxisEvenly)
{
    const ChartGeometry g = computeChartGeometry(makeBars(20, 100), Red, ChartSize, metrics());
    // X runs from 100 to 119, so the range is 99 to 120: 21 units, with bar i standing i + 1 units
    // from the left.
    const double space = g.plot.width() / 21;
    EXPECT_DOUBLE_EQ(g.barWidth, 0.7 * space);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(g.bars[i].rect.center().x(), g.plot.left() + (i + 1) * space, 1e-9) << i;
    // Date-time labels are far wider than a bar's space: only some are drawn.
    const auto drawn =
        std::count_if(g.xLabels.begin(), g.xLabels.end(), [](const XLabel& l) { return l.drawn; });
    // Only bounds are checked, since the exact number depends on the width of the font.
    EXPECT_GT(drawn, 1);
    EXPECT_LT(drawn, 20);
}

TEST(Geometry, ShortLabelsWithRoomAreAllDrawn)
{
    QList<Bar> bars;
    for (int i = 0; i < 20; ++i)
        bars.append({double(i), 10, QString::number(i), DefaultBarColor});
    const ChartGeometry g = computeChartGeometry(bars, Red, ChartSize, metrics());
    for (const XLabel& label : g.xLabels)
        EXPECT_TRUE(label.drawn) << qPrintable(label.text);
}

// Unlike bars that are all 0, which keep the zero at the foot of the plot, a chart without bars
// centres it on both axes.
TEST(Geometry, EmptyChartShowsASingleZeroInTheMiddleOfEachAxis)
{
    const ChartGeometry g = computeChartGeometry({}, Red, ChartSize, metrics());
    EXPECT_TRUE(g.bars.isEmpty());
    ASSERT_EQ(g.xLabels.size(), 1);
    EXPECT_EQ(g.xLabels[0].text, "0");
    EXPECT_TRUE(g.xLabels[0].drawn);
    EXPECT_DOUBLE_EQ(g.xLabels[0].tickX, g.plot.center().x());
    EXPECT_DOUBLE_EQ(g.xLabels[0].rect.center().x(), g.plot.center().x());
    ASSERT_EQ(g.yTicks.size(), 1);
    EXPECT_EQ(g.yTicks[0].text, "0");
    EXPECT_DOUBLE_EQ(g.yTicks[0].y, g.plot.center().y());
    EXPECT_DOUBLE_EQ(g.yTicks[0].rect.center().y(), g.plot.center().y());
}

TEST(Geometry, ColourOfABarsOwnOverridesTheSeriesColour)
{
    const QList<Bar> bars{{0, 5, "own", 0x0000FF}, {1, 5, "series", DefaultBarColor}};
    const ChartGeometry g = computeChartGeometry(bars, Red, ChartSize, metrics());
    EXPECT_EQ(g.bars[0].color, QColor(0, 0, 255));
    EXPECT_EQ(g.bars[1].color, Red);
}

TEST(Geometry, TinyWidgetsGiveFiniteLayouts)
{
    // At these sizes the labels can need more room than there is. The plot must then stop at 0 and
    // not turn negative, and no division by its size may leave an infinity or NaN in a bar.
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(30, 20), QSizeF(120, 40)}) {
        const ChartGeometry g = computeChartGeometry(makeBars(20), Red, size, metrics());
        EXPECT_GE(g.plot.width(), 0);
        EXPECT_GE(g.plot.height(), 0);
        EXPECT_TRUE(std::isfinite(g.barWidth));
        for (const BarBox& bar : g.bars)
            EXPECT_TRUE(std::isfinite(bar.rect.top()) && std::isfinite(bar.rect.left()));
    }
}

struct VerticalCase
{
    const char* name;
    double maximum;
    double axisTop; // the top of the axis: the maximum, or 1 for bars all at 0
};

void PrintTo(const VerticalCase& c, std::ostream* os)
{
    *os << c.name;
}

class VerticalAxis : public testing::TestWithParam<VerticalCase>
{
};

TEST_P(VerticalAxis, StartsAtZeroWithTheFinestOneTwoFiveStepThatDoesNotCrowd)
{
    const VerticalCase& c = GetParam();
    // No bar is at 0 (except in the all-zero row), so the axis reaches 0 by its own rule.
    const ChartGeometry g = computeChartGeometry(
        makeBars(5, 0, {c.maximum, c.maximum / 2, c.maximum * 3 / 4}), Red, ChartSize, metrics());
    EXPECT_DOUBLE_EQ(g.yRange.min, 0);
    EXPECT_DOUBLE_EQ(g.yRange.max, c.axisTop);
    // Must stop the test when it fails: the step goes into a logarithm next.
    ASSERT_GT(g.yStep, 0);
    EXPECT_TRUE(isOneTwoFive(g.yStep)) << g.yStep;

    ASSERT_GE(g.yTicks.size(), 2);
    EXPECT_DOUBLE_EQ(g.yTicks.front().value, 0);
    // The text depends on the step as well as the value, so even the zero is compared through
    // tickText and not with a plain "0".
    EXPECT_EQ(g.yTicks.front().text, tickText(0, g.yStep));
    EXPECT_DOUBLE_EQ(g.yTicks.front().y, g.plot.bottom());
    for (qsizetype i = 1; i < g.yTicks.size(); ++i) {
        EXPECT_NEAR(g.yTicks[i].value - g.yTicks[i - 1].value, g.yStep, 1e-9);
        EXPECT_FALSE(g.yTicks[i].rect.intersects(g.yTicks[i - 1].rect)) << "labels touch";
        EXPECT_EQ(g.yTicks[i].text, tickText(g.yTicks[i].value, g.yStep));
    }
    EXPECT_LE(g.yTicks.back().value, c.axisTop + 1e-9);
    // Together with the line before, this pins the last tick: under a top of 7, a step of 2 has to
    // end at 6, because 8 would pass the top.
    EXPECT_GT(g.yTicks.back().value + g.yStep, c.axisTop + 1e-9) << "a tick is missing on top";

    // Spacing at least the minimum, and the next finer step would be under it.
    const double pixelsPerUnit = g.plot.height() / (g.yRange.max - g.yRange.min);
    const double minSpacing = g.spacing.labelSpread * metrics().height();
    EXPECT_GE(g.yStep * pixelsPerUnit, minSpacing - 1e-9);
    // The next finer step in the 1, 2, 5 series. From 2 or 1 it is half, giving 1 or 0.5; half of
    // 5 would be 2.5, which is not in the series, so 5 is divided by 2.5 to reach 2.
    const double finer = g.yStep / (isOneTwoFive(g.yStep / 2) ? 2 : 2.5);
    EXPECT_LT(finer * pixelsPerUnit, minSpacing);
}

// The maxima run from thousandths to billions, so the step has to follow the power of ten. A
// maximum of 0 makes every bar 0 and expects a top of 1.
INSTANTIATE_TEST_SUITE_P(Maxima, VerticalAxis,
                         testing::Values(VerticalCase{"max_1", 1, 1}, VerticalCase{"max_7", 7, 7},
                                         VerticalCase{"max_999", 999, 999},
                                         VerticalCase{"max_1000", 1000, 1000},
                                         VerticalCase{"max_0_gives_the_unit_span", 0, 1},
                                         VerticalCase{"tiny_values", 0.003, 0.003},
                                         VerticalCase{"huge_values", 4.2e9, 4.2e9}),
                         loomvane::test::rowName<VerticalCase>);

} // namespace

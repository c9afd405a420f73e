/*
 * Checks how a chart settles its colours: which palette entry a new series gets, what the chart
 * background and back wall fall back to, and when a bar's own colour beats the series one. The
 * rules are first called as plain functions over tables of named cases. The last two tests then
 * build a TChart and read the colours that series got by joining it, so they cover the same
 * picking rule with the chart supplying the inputs.
 */
#include "chart/model/chart_colors.h"
#include "chart/model/t_bar_series.h"
#include "chart/model/t_chart_settings.h"
#include "chart/t_chart.h"
#include "tests/support/row_name.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace loomvane;

using namespace loomvane::chart;

namespace {

const QList<QColor>& palette()
{
    return seriesPalette();
}

TEST(SeriesPalette, BeginsWithRed)
{
    const QColor first = palette().front();
    EXPECT_GT(first.red(), 200);
    EXPECT_LT(first.green(), 80);
    EXPECT_LT(first.blue(), 80);
}

struct PickCase
{
    const char* name;
    QList<int> usedIndices; // palette colours other series have
    int chartIndex;         // palette index of the chart's colour, -1 for white
    int wallIndex;          // same for the back wall
    int expected;
};

void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << c.name;
}

class PickSeriesColor : public testing::TestWithParam<PickCase>
{
};

TEST_P(PickSeriesColor, TakesTheFirstFreeColour)
{
    const PickCase& c = GetParam();
    // Any negative index gives white, so -1 means a chart or wall that is white, not one without a
    // colour.
    const auto colour = [](int index) { return index < 0 ? QColor(Qt::white) : palette()[index]; };
    QList<QColor> used;
    for (const int index : c.usedIndices)
        used.append(colour(index));
    // In "neither_of_them" no series has a colour yet, but the chart has entry 0 and the wall
    // entry 1, so 2 is expected.
    EXPECT_EQ(pickSeriesColor(used, colour(c.chartIndex), colour(c.wallIndex)),
              palette()[c.expected]);
}

// The two "all taken" rows rely on the palette ending at index 9: with an eleventh colour, that
// one would be free and expected instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickSeriesColor,
    testing::Values(
        PickCase{"first_series_is_red", {}, -1, -1, 0},
        PickCase{"second_series_skips_red", {0}, -1, -1, 1},
        PickCase{"fills_a_gap", {0, 2}, -1, -1, 1}, PickCase{"not_the_charts_colour", {}, 0, -1, 1},
        PickCase{"not_the_back_walls_colour", {}, -1, 0, 1},
        PickCase{"neither_of_them", {}, 0, 1, 2},
        PickCase{"all_taken_goes_round", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, -1, 0},
        PickCase{"all_taken_still_not_the_charts", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, -1, 1}),
    test::rowName<PickCase>);

struct BackgroundCase
{
    const char* name;
    QColor chart;    // the chart's own colour; invalid follows the theme
    QColor backWall; // the back wall's own; invalid follows the chart
    QColor background;
    QColor behindPlot;
};

void PrintTo(const BackgroundCase& c, std::ostream* os)
{
    *os << c.name;
}

class Backgrounds : public testing::TestWithParam<BackgroundCase>
{
};

// Over a theme whose document background is pale yellow.
TEST_P(Backgrounds, FallBackFromTheBackWallToTheChartToTheTheme)
{
    const BackgroundCase& c = GetParam();
    QPalette theme;
    // Setting the role on a local palette keeps the expected values independent of the desktop's
    // theme.
    theme.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE0));
    const ChartColors colors = ChartColors::fromPalette(theme, c.chart, c.backWall);
    EXPECT_EQ(colors.background, c.background);
    EXPECT_EQ(colors.backWall, c.behindPlot);
    // The single functions must agree with fromPalette. The wall falls back to the chart's
    // resolved background, not to its raw colour, so with both unset it still ends at the theme's.
    EXPECT_EQ(chartBackground(c.chart, theme), c.background);
    EXPECT_EQ(backWallBackground(c.backWall, chartBackground(c.chart, theme)), c.behindPlot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Backgrounds,
    testing::Values(
        BackgroundCase{"the_theme", {}, {}, QColor(0xFF, 0xFF, 0xE0), QColor(0xFF, 0xFF, 0xE0)},
        BackgroundCase{"the_charts_own", Qt::gray, {}, Qt::gray, Qt::gray},
        BackgroundCase{
            "the_back_walls_own_over_the_theme", {}, Qt::cyan, QColor(0xFF, 0xFF, 0xE0), Qt::cyan},
        BackgroundCase{"each_its_own", Qt::gray, Qt::cyan, Qt::gray, Qt::cyan}),
    test::rowName<BackgroundCase>);

struct BarColourCase
{
    const char* name;
    // Red, green and blue from the third byte down to the lowest, or DefaultBarColor for a bar
    // without its own.
    quint32 color;
    QColor drawn;
};

void PrintTo(const BarColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class BarColours : public testing::TestWithParam<BarColourCase>
{
};

TEST_P(BarColours, AreTheBarsOwnOrTheSeriesOne)
{
    EXPECT_EQ(barColor(GetParam().color, QColor(0xE5, 0x2B, 0x25)), GetParam().drawn);
}

// Black is 0 and still counts as a colour of the bar's own. In 0x1200FF00 the 0x12 is dropped and
// 00FF00, green, remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarColours,
    testing::Values(BarColourCase{"none_of_its_own", DefaultBarColor, QColor(0xE5, 0x2B, 0x25)},
                    BarColourCase{"blue", 0x0000FF, QColor(0, 0, 0xFF)},
                    BarColourCase{"black", 0x000000, QColor(0, 0, 0)},
                    BarColourCase{"the_top_byte_is_not_colour", 0x1200FF00, QColor(0, 0xFF, 0)}),
    test::rowName<BarColourCase>);

TEST(SeriesJoiningAChart, TakeColoursInPaletteOrder)
{
    TChart chart;
    auto* first = new TBarSeries(&chart);
    auto* second = new TBarSeries(&chart);
    EXPECT_EQ(first->seriesColor(), palette()[0]);
    EXPECT_EQ(second->seriesColor(), palette()[1]);
    EXPECT_EQ(chart.seriesList(), (QList<TBarSeries*>{first, second}));
}

TEST(SeriesJoiningAChart, AvoidTheChartsAndBackWallsColours)
{
    TChart chart;
    chart.setColor(palette()[0]);
    chart.backWall()->setColor(palette()[1]);
    // Both colours are set before the series is constructed, so they are in place when it joins.
    // The temporary series lives until the whole comparison has run.
    EXPECT_EQ(TBarSeries(&chart).seriesColor(), palette()[2]);
}

} // namespace

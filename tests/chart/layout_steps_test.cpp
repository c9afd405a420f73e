// The layout's steps one by one, over texts of made-up sizes: every character 6 pixels wide,
// every line 12 high, so the places are known numbers whatever fonts the machine has.

#include "chart/geometry/axes_fit.h"
#include "chart/geometry/bar_places.h"
#include "chart/geometry/label_places.h"
#include "chart/geometry/text_metrics.h"
#include "tests/support/row_name.h"

#include <QString>
#include <gtest/gtest.h>

using namespace loomvane::chart;

namespace {

class SixByTwelve final : public TextMetrics
{
public:
    double width(const QString& text) const override { return 6.0 * double(text.size()); }
    double height() const override { return 12; }
};

const SixByTwelve Text;
const QSizeF Size(400, 200);
const QColor SeriesColour(0xE5, 0x2B, 0x25);

QList<Bar> barsLabelled(const QList<QString>& labels)
{
    QList<Bar> bars;
    for (qsizetype i = 0; i < labels.size(); ++i)
        bars.append({double(i), 100, labels[i], DefaultBarColor});
    return bars;
}

// ---- fitting the axes

struct FitCase
{
    const char* name;
    QList<Bar> bars;
    double left; // the plot's edges
    double right;
    bool labelsFit; // every X label, centred at its bar's place, lies in the widget's padding
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class AxesFit : public testing::TestWithParam<FitCase>
{
};

// With values to 100 the Y labels are "0" to "100" in steps of 20, so the widest is 18 pixels:
// the plot's plain left edge is padding 8 + 18 + tick 4 + gap 4 = 34, its right 400 - 8 = 392.
TEST_P(AxesFit, MovesThePlotsSidesInUntilTheLabelsFit)
{
    const FitCase& c = GetParam();
    const ChartGeometry g = fitAxes(c.bars, measureXLabels(c.bars, Text), Size, Text);
    EXPECT_DOUBLE_EQ(g.plot.left(), c.left);
    EXPECT_DOUBLE_EQ(g.plot.right(), c.right);
    // Above, room for half the top label; below, the ticks and a line of labels.
    EXPECT_DOUBLE_EQ(g.plot.top(), 14);
    EXPECT_DOUBLE_EQ(g.plot.bottom(), 172);
    EXPECT_TRUE(g.bars.isEmpty());
    EXPECT_TRUE(g.xLabels.isEmpty());
    const QList<XLabel> labels = measureXLabels(c.bars, Text);
    bool fit = true;
    for (qsizetype i = 0; i < c.bars.size(); ++i) {
        const double centre = g.xToPixel(c.bars[i].x);
        const double half = labels[i].rect.width() / 2;
        fit = fit && centre - half >= 8 - 1e-6 && centre + half <= 392 + 1e-6;
    }
    EXPECT_EQ(fit, c.labelsFit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxesFit,
    testing::Values(
        FitCase{"short_labels_keep_the_plain_edges", barsLabelled({"a", "b", "c"}), 34, 392, true},
        // A 50-character label (300 pixels) under one of two bars, a third or two thirds along.
        FitCase{"a_wide_label_at_the_right_moves_the_right_edge_in",
                barsLabelled({"a", QString(50, u'w')}), 34, 346, true},
        FitCase{"a_wide_label_at_the_left_moves_the_left_edge_in",
                barsLabelled({QString(50, u'w'), "a"}), 41, 392, true},
        // Far wider than the widget: moving the edges would leave less than half the plot.
        FitCase{"labels_wider_than_the_widget_keep_the_plain_edges",
                barsLabelled({QString(100, u'w')}), 34, 392, false},
        // No bars: one Y label "0", 6 pixels wide.
        FitCase{"no_bars", {}, 22, 392, true}),
    loomvane::test::rowName<FitCase>);

TEST(AxesFit, PutsTheYTicksRightAlignedBeforeTheAxis)
{
    const QList<Bar> bars = barsLabelled({"a", "b"});
    const ChartGeometry g = fitAxes(bars, measureXLabels(bars, Text), Size, Text);
    EXPECT_DOUBLE_EQ(g.yStep, 20);
    ASSERT_EQ(g.yTicks.size(), 6);
    for (const YTick& tick : g.yTicks) {
        EXPECT_DOUBLE_EQ(tick.y, g.yToPixel(tick.value)) << qPrintable(tick.text);
        EXPECT_DOUBLE_EQ(tick.rect.right(), g.plot.left() - 8) << qPrintable(tick.text);
        EXPECT_DOUBLE_EQ(tick.rect.center().y(), tick.y) << qPrintable(tick.text);
        EXPECT_DOUBLE_EQ(tick.rect.width(), Text.width(tick.text)) << qPrintable(tick.text);
    }
}

// ---- placing the bars

// Over a plot from (10, 10) to (210, 110), X from -1 to 3, Y from -50 to 100: value 0 stands
// at y = 110 - 50 * 100 / 150.
ChartGeometry plotted()
{
    ChartGeometry g;
    g.plot = QRectF(10, 10, 200, 100);
    g.xRange = {-1, 3};
    g.yRange = {-50, 100};
    return g;
}

constexpr double ZeroY = 110 - 50.0 * 100 / 150;

struct BarCase
{
    const char* name;
    Bar bar;
    double top;
    double bottom;
    QColor colour;
};

void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << c.name;
}

class BarPlaces : public testing::TestWithParam<BarCase>
{
};

TEST_P(BarPlaces, StandFromZeroToTheValueOnTheirX)
{
    const BarCase& c = GetParam();
    ChartGeometry g = plotted();
    placeBars(g, {c.bar}, SeriesColour);
    ASSERT_EQ(g.bars.size(), 1);
    // One bar takes 0.7 of the plot over two bars' spaces, centred on X = 1, halfway along.
    EXPECT_DOUBLE_EQ(g.barWidth, 70);
    EXPECT_DOUBLE_EQ(g.bars[0].rect.left(), 75);
    EXPECT_DOUBLE_EQ(g.bars[0].rect.width(), 70);
    EXPECT_NEAR(g.bars[0].rect.top(), c.top, 1e-9);
    EXPECT_NEAR(g.bars[0].rect.bottom(), c.bottom, 1e-9);
    EXPECT_EQ(g.bars[0].color, c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarPlaces,
    testing::Values(
        BarCase{"rising", {1, 100, "r", DefaultBarColor}, 10, ZeroY, SeriesColour},
        BarCase{"falling", {1, -50, "f", DefaultBarColor}, ZeroY, 110, SeriesColour},
        BarCase{"zero_has_no_height", {1, 0, "z", DefaultBarColor}, ZeroY, ZeroY, SeriesColour},
        BarCase{"its_own_colour", {1, 100, "o", 0x0000FF}, 10, ZeroY, QColor(0, 0, 255)}),
    loomvane::test::rowName<BarCase>);

TEST(BarPlaces, ShareThePlotInOneWidthAndNoneWithoutBars)
{
    ChartGeometry g = plotted();
    placeBars(g, {{0, 5, "a", DefaultBarColor}, {1, 5, "b", DefaultBarColor}, {2, 5, "c"}},
              SeriesColour);
    ASSERT_EQ(g.bars.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(g.bars[i].rect.width(), 0.7 * 200 / 4) << i;
        EXPECT_DOUBLE_EQ(g.bars[i].rect.center().x(), 60 + 50.0 * double(i)) << i;
    }
    ChartGeometry empty = plotted();
    placeBars(empty, {}, SeriesColour);
    EXPECT_TRUE(empty.bars.isEmpty());
    EXPECT_EQ(empty.barWidth, 0);
}

// ---- measuring, placing and thinning the labels

TEST(XLabelPlaces, StandCentredUnderTheirBarsATickAndAGapBelowTheAxis)
{
    const QList<Bar> bars{{0, 5, "left", DefaultBarColor}, {2, 5, "right", DefaultBarColor}};
    ChartGeometry g = plotted();
    placeXLabels(g, bars, measureXLabels(bars, Text));
    ASSERT_EQ(g.xLabels.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const XLabel& label = g.xLabels[i];
        EXPECT_EQ(label.text, bars[i].label);
        EXPECT_DOUBLE_EQ(label.tickX, g.xToPixel(bars[i].x));
        EXPECT_EQ(label.rect, QRectF(label.tickX - Text.width(label.text) / 2, 118,
                                     Text.width(label.text), 12));
        EXPECT_TRUE(label.drawn) << "50 pixels apart, both fit";
    }
}

TEST(XLabelPlaces, WithoutBarsAZeroStandsUnderTheMiddle)
{
    ChartGeometry g = plotted();
    placeXLabels(g, {}, measureXLabels({}, Text));
    ASSERT_EQ(g.xLabels.size(), 1);
    EXPECT_EQ(g.xLabels[0].text, "0");
    EXPECT_DOUBLE_EQ(g.xLabels[0].tickX, 110);
    EXPECT_EQ(g.xLabels[0].rect, QRectF(107, 118, 6, 12));
    EXPECT_TRUE(g.xLabels[0].drawn);
}

struct ThinCase
{
    const char* name;
    QList<double> ticks; // in the order held; every label 30 pixels wide, centred on its tick
    QList<bool> drawn;
};

void PrintTo(const ThinCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThinXLabels : public testing::TestWithParam<ThinCase>
{
};

TEST_P(ThinXLabels, GoFromLeftToRightWhateverTheOrderHeld)
{
    QList<XLabel> labels;
    for (const double tick : GetParam().ticks)
        labels.append({QString::number(tick), QRectF(tick - 15, 0, 30, 12), tick, false});
    thinXLabels(labels);
    QList<bool> drawn;
    for (const XLabel& label : labels)
        drawn.append(label.drawn);
    EXPECT_EQ(drawn, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThinXLabels,
    testing::Values(ThinCase{"none", {}, {}}, ThinCase{"one", {50}, {true}},
                    ThinCase{"apart", {10, 50, 90}, {true, true, true}},
                    ThinCase{"crowded_left_to_right", {10, 30, 50}, {true, false, true}},
                    ThinCase{"crowded_right_to_left", {50, 30, 10}, {true, false, true}},
                    ThinCase{"the_leftmost_held_last", {30, 50, 10}, {false, true, true}},
                    ThinCase{"one_place_keeps_the_first_held", {20, 20}, {true, false}}),
    loomvane::test::rowName<ThinCase>);

} // namespace

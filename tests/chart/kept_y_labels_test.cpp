#include "chart/model/t_chart_settings.h"
#include "chart_pictures.h"
#include "kept_base.h"
#include "tests/support/row_name.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace loomvane;

using namespace loomvane::chart;
using namespace loomvane::chart::testing;

namespace {

const QSize ChartSize(497, 273);

struct RatioSeed
{
    qreal ratio;
    quint32 seed;
};

void PrintTo(const RatioSeed& c, std::ostream* out)
{
    *out << "ratio " << c.ratio << ", seed " << c.seed;
}

class KeptPicture : public ::testing::TestWithParam<RatioSeed>
{
};

// The kept base under a frame of new bars gives the same pixels as drawing it all afresh,
// at whole and fractional pixel ratios alike.
TEST_P(KeptPicture, EqualsAFreshPaintPixelForPixel)
{
    const auto [ratio, seed] = GetParam();
    TChart chart;
    chart.resize(ChartSize);
    auto* series = new TBarSeries(&chart);
    fillLikeTheFeed(*series, seed);
    (void)cachedPicture(chart, ratio);
    // A few ticks of the feed over the kept base, then the frame to compare.
    for (int x = 20; x < 23; ++x) {
        series->removeAt(0);
        fillLikeTheFeed(*series, seed + x, 1, x);
        (void)cachedPicture(chart, ratio);
    }
    const QImage kept = cachedPicture(chart, ratio);
    EXPECT_EQ(differingPixels(kept, freshPicture(chart, ratio)), 0);
}

// Fills written straight into the image and fills through the painter (which a clip of the
// caller's asks for) give the same pixels.
TEST_P(KeptPicture, StraightWritesEqualThePaintersFills)
{
    const auto [ratio, seed] = GetParam();
    TChart chart;
    chart.resize(ChartSize);
    fillLikeTheFeed(*new TBarSeries(&chart), seed);
    const QImage straight = freshPicture(chart, ratio);
    QImage painted = blankImage(ChartSize, ratio);
    {
        QPainter painter(&painted);
        painter.setClipRect(QRect(QPoint(0, 0), ChartSize));
        const MeasuredTexts texts(chart.font(), ratio);
        paintChart(painter, chart.currentGeometry(), chart.currentColors(), chart.font(), &texts);
    }
    EXPECT_EQ(differingPixels(straight, painted), 0);
}

INSTANTIATE_TEST_SUITE_P(RatiosAndSeeds, KeptPicture,
                         ::testing::Values(RatioSeed{1, 1}, RatioSeed{1, 2}, RatioSeed{1, 3},
                                           RatioSeed{1.25, 1}, RatioSeed{1.25, 2},
                                           RatioSeed{1.25, 3}, RatioSeed{1.5, 1}, RatioSeed{1.5, 2},
                                           RatioSeed{1.5, 3}, RatioSeed{2, 1}, RatioSeed{2, 2},
                                           RatioSeed{2, 3}),
                         [](const auto& info) {
                             return "ratio_" + std::to_string(int(info.param.ratio * 100)) +
                                    "_seed_" + std::to_string(info.param.seed);
                         });

// One change between two paints: what it does to the chart, and whether the base must be
// drawn again for it.
struct Change
{
    const char* name;
    std::function<void(TChart&, TBarSeries&)> apply;
    qreal ratioAfter = 1;
    bool redrawsBase = true;
    // The bars before the change.
    std::function<void(TBarSeries&)> fill = [](TBarSeries& s) { fillLikeTheFeed(s, 7); };
};

void allZero(TBarSeries& series)
{
    for (int x = 0; x < 20; ++x)
        series.addXY(x, 0, QStringLiteral("2011.03.07 09:05:%1").arg(x, 2, 10, QLatin1Char('0')));
}

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class BaseInvalidation : public ::testing::TestWithParam<Change>
{
};

// Painting before and after the change: the picture after is the fresh one, it differs from
// the one before, and the base was drawn again exactly when it had to be.
TEST_P(BaseInvalidation, ThePictureAfterIsTheFreshOne)
{
    const Change& change = GetParam();
    TChart chart;
    chart.resize(ChartSize);
    auto* series = new TBarSeries(&chart);
    change.fill(*series);
    const QImage before = cachedPicture(chart, 1);
    ASSERT_EQ(differingPixels(before, freshPicture(chart, 1)), 0);
    const auto keptBefore = keptBase(chart, 1);
    ASSERT_TRUE(keptBefore) << "the base is kept";

    change.apply(chart, *series);
    const QImage after = cachedPicture(chart, change.ratioAfter);
    EXPECT_EQ(differingPixels(after, freshPicture(chart, change.ratioAfter)), 0);
    EXPECT_NE(differingPixels(after, before), 0) << "the change shows";
    EXPECT_EQ(keptBase(chart, change.ratioAfter) != keptBefore, change.redrawsBase);
}

QPalette darkTheme()
{
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    return dark;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BaseInvalidation,
    ::testing::Values(
        Change{"size", [](TChart& c, TBarSeries&) { c.resize(560, 300); }},
        Change{"palette", [](TChart& c, TBarSeries&) { c.setPalette(darkTheme()); }},
        Change{"font",
               [](TChart& c, TBarSeries&) {
                   QFont font = c.font();
                   font.setPixelSize(15);
                   c.setFont(font);
               }},
        Change{"pixel_ratio", [](TChart&, TBarSeries&) {}, 2},
        Change{"chart_colour",
               [](TChart& c, TBarSeries&) { c.setColor(QColor(0xFF, 0xF8, 0xE0)); }},
        Change{"back_wall_colour",
               [](TChart& c, TBarSeries&) { c.backWall()->setColor(QColor(0xE0, 0xE8, 0xFF)); }},
        Change{"y_range",
               [](TChart&, TBarSeries& s) { s.addXY(20, 5000, QStringLiteral("taller")); }},
        // A tick of the feed whose new bar is as tall as the tallest before: the Y axis stays
        // as it was, so only the overlay is drawn anew.
        Change{"tick_in_the_same_y_range",
               [](TChart&, TBarSeries& s) {
                   double highest = 0;
                   for (const auto& bar : s.bars())
                       highest = std::max(highest, bar.y);
                   s.removeAt(0);
                   s.addXY(20, highest, QStringLiteral("2011.03.07 09:05:22"));
               },
               1, false},
        // From nothing to show to a tallest bar of 2: the ticks stand on the same pixels as
        // before, only their numbers change, and the kept base would still show the old ones.
        Change{"y_numbers_only",
               [](TChart& c, TBarSeries& s) {
                   const auto ticks = [&c] {
                       QList<double> ys;
                       QStringList texts;
                       for (const YTick& tick : c.currentGeometry().yTicks) {
                           ys << tick.y;
                           texts << tick.text;
                       }
                       return std::pair(ys, texts);
                   };
                   const auto before = ticks();
                   s.removeAt(0);
                   s.addXY(20, 2, QStringLiteral("2011.03.07 09:05:20"));
                   const auto after = ticks();
                   EXPECT_EQ(after.first, before.first) << "the ticks were to stay in place";
                   EXPECT_NE(after.second, before.second);
               },
               1, true, allZero}),
    test::rowName<Change>);

// The texts kept measured are the ones held: a long feed leaves the cache at the size of what is
// shown, and a label held across ticks is not measured again.
TEST(MeasuredTexts, KeepWhatIsHeldAndForgetWhatLeft)
{
    TChart chart;
    chart.resize(ChartSize);
    auto* series = new TBarSeries(&chart);
    fillLikeTheFeed(*series, 3);
    (void)chart.currentGeometry();
    const qsizetype held = measuredTextCount(chart);
    for (int x = 20; x < 1020; ++x) {
        series->removeAt(0);
        fillLikeTheFeed(*series, 3, 1, x);
        (void)chart.currentGeometry();
    }
    // The 20 labels and the Y axis numbers; the axis may show a few numbers more or fewer.
    EXPECT_LE(measuredTextCount(chart), held + 10);
    EXPECT_GE(measuredTextCount(chart), 20);
}

TEST(MeasuredTexts, MeasureAsTheFontMetricsDo)
{
    const QFont font = QApplication::font();
    const MeasuredTexts texts(font);
    const QFontMetricsF metrics(font);
    for (const QString& text : {QStringLiteral("2011.03.07 09:05:02"), QStringLiteral("1,000"),
                                QStringLiteral("0"), QStringLiteral("999.5")})
        EXPECT_DOUBLE_EQ(texts.width(text), metrics.horizontalAdvance(text)) << qPrintable(text);
}

} // namespace

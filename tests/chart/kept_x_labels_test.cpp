#include "chart/painting/kept_x_labels.h"
#include "chart/t_chart_p.h"
#include "chart_pictures.h"
#include "tests/support/row_name.h"

#include <functional>
#include <gtest/gtest.h>

using namespace loomvane;
using namespace loomvane::chart;
using namespace loomvane::chart::testing;

namespace {

// Which labels of a frame come from kept pixels.
enum class Copied { All, None };

struct Frame
{
    const char* name;
    qreal ratio;
    QSize size;
    int bars;
    Copied copied;
    // A clip of the caller's takes the painter off the direct path.
    bool clipped = false;
};

void PrintTo(const Frame& frame, std::ostream* out)
{
    *out << frame.name;
}

int drawnLabels(const ChartGeometry& geometry)
{
    return int(std::count_if(geometry.xLabels.begin(), geometry.xLabels.end(),
                             [](const XLabel& l) { return l.drawn; }));
}

// One frame of the chart, its X labels copied from `kept` when given, else drawn as text.
QImage frame(const TChart& chart, const ChartColors& colors, const QFont& font, qreal ratio,
             KeptXLabels* kept, bool clipped = false,
             QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image = blankImage(chart.size(), ratio).convertToFormat(format);
    const MeasuredTexts texts(font, ratio);
    const TBarSeries* series = chart.seriesList().value(0);
    const ChartGeometry geometry =
        computeChartGeometry(series->bars(), series->seriesColor(), chart.size(), texts);
    QPainter painter(&image);
    if (clipped)
        painter.setClipRect(QRect(QPoint(0, 0), chart.size()));
    paintChartBase(painter, geometry, colors, font, &texts);
    paintChartOverlay(painter, geometry, colors, font, &texts, kept);
    return image;
}

class KeptLabelFrame : public ::testing::TestWithParam<Frame>
{
};

// Labels kept over a few ticks of the feed and copied where the bars have moved them give the
// pixels of drawing them as text from the same origins; where they cannot, they are drawn.
TEST_P(KeptLabelFrame, EqualsTheLabelsDrawnAsText)
{
    const Frame& row = GetParam();
    TChart chart;
    chart.resize(row.size);
    auto* series = new TBarSeries(&chart);
    fillLikeTheFeed(*series, 11, row.bars);
    const ChartColors colors = chart.currentColors();
    KeptXLabels kept;
    for (int x = row.bars; x < row.bars + 8; ++x) {
        (void)frame(chart, colors, chart.font(), row.ratio, &kept, row.clipped);
        series->removeAt(0);
        fillLikeTheFeed(*series, 12, 1, x);
    }
    const QImage drawn = frame(chart, colors, chart.font(), row.ratio, nullptr, row.clipped);
    EXPECT_EQ(
        differingPixels(frame(chart, colors, chart.font(), row.ratio, &kept, row.clipped), drawn),
        0);
    // By now every label shown was drawn once before, so all of them can be copied.
    const qint64 before = kept.copies();
    EXPECT_EQ(
        differingPixels(frame(chart, colors, chart.font(), row.ratio, &kept, row.clipped), drawn),
        0);
    const int labels = drawnLabels(chart.currentGeometry());
    ASSERT_GT(labels, 0);
    EXPECT_EQ(kept.copies() - before, row.copied == Copied::All ? labels : 0);
    if (row.copied == Copied::All) {
        EXPECT_GT(before, 0) << "labels kept in earlier ticks are copied at their new places";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KeptLabelFrame,
    ::testing::Values(Frame{"ratio_100", 1, QSize(497, 273), 20, Copied::All},
                      Frame{"ratio_125", 1.25, QSize(497, 273), 20, Copied::All},
                      Frame{"ratio_150", 1.5, QSize(497, 273), 20, Copied::All},
                      Frame{"ratio_200", 2, QSize(497, 273), 20, Copied::All},
                      // Wider than the chart, the label runs over the frame.
                      Frame{"label_over_the_frame", 1, QSize(70, 60), 1, Copied::None},
                      Frame{"label_over_the_frame_ratio_150", 1.5, QSize(70, 60), 1, Copied::None},
                      Frame{"clipped_painter", 1.25, QSize(497, 273), 20, Copied::None, true}),
    test::rowName<Frame>);

// One change of what the labels look like between two frames over the same kept labels.
struct Look
{
    const char* name;
    std::function<void(ChartColors&, QFont&)> change;
    qreal ratioAfter = 1;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << look.name;
}

class KeptLabelLook : public ::testing::TestWithParam<Look>
{
};

// Kept pixels of the old look are never copied for the new one.
TEST_P(KeptLabelLook, ANewLookDrawsTheLabelsAgain)
{
    TChart chart;
    chart.resize(497, 273);
    fillLikeTheFeed(*new TBarSeries(&chart), 4);
    ChartColors colors = chart.currentColors();
    QFont font = chart.font();
    KeptXLabels kept;
    const QImage before = frame(chart, colors, font, 1, &kept);
    GetParam().change(colors, font);
    const qreal ratio = GetParam().ratioAfter;
    const QImage after = frame(chart, colors, font, ratio, &kept);
    EXPECT_EQ(differingPixels(after, frame(chart, colors, font, ratio, nullptr)), 0);
    if (ratio == 1) {
        EXPECT_NE(differingPixels(after, before), 0) << "the change shows";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, KeptLabelLook,
    ::testing::Values(Look{"text_colour",
                           [](ChartColors& c, QFont&) { c.text = QColor(0xC0, 0x20, 0x20); }},
                      Look{"background",
                           [](ChartColors& c, QFont&) {
                               c.background = QColor(0xFF, 0xF8, 0xE0);
                               c.backWall = c.background;
                           }},
                      Look{"font", [](ChartColors&, QFont& f) { f.setPixelSize(15); }},
                      Look{"bold_font", [](ChartColors&, QFont& f) { f.setBold(true); }},
                      Look{"pixel_ratio", [](ChartColors&, QFont&) {}, 1.5}),
    test::rowName<Look>);

// A window's backing store (RGB32) and a render into an image with alpha share kept labels.
TEST(KeptLabelFormats, PixelsKeptInOneOpaqueFormatServeTheOther)
{
    TChart chart;
    chart.resize(497, 273);
    fillLikeTheFeed(*new TBarSeries(&chart), 4, 20);
    const ChartColors colors = chart.currentColors();
    for (const qreal ratio : {1.0, 1.5}) {
        KeptXLabels kept;
        (void)frame(chart, colors, chart.font(), ratio, &kept, false, QImage::Format_RGB32);
        const qint64 before = kept.copies();
        const QImage copied = frame(chart, colors, chart.font(), ratio, &kept);
        EXPECT_GT(kept.copies(), before) << "at ratio " << ratio;
        EXPECT_EQ(differingPixels(copied, frame(chart, colors, chart.font(), ratio, nullptr)), 0)
            << "at ratio " << ratio;
    }
}

// The chart copies its labels, and keeps the pixels of the labels of the bars it holds, not of
// all it ever showed.
TEST(ChartKeptLabels, KeepsWhatIsShownAndForgetsWhatLeft)
{
    TChart chart;
    chart.resize(497, 273);
    auto* series = new TBarSeries(&chart);
    fillLikeTheFeed(*series, 9);
    const KeptXLabels& kept = TChartPrivate::get(chart).xLabels_;
    for (int x = 20; x < 60; ++x) {
        (void)cachedPicture(chart, 1);
        series->removeAt(0);
        fillLikeTheFeed(*series, 9 + x, 1, x);
    }
    const QImage last = cachedPicture(chart, 1);
    EXPECT_EQ(differingPixels(last, freshPicture(chart, 1)), 0);
    EXPECT_GT(kept.copies(), 0);
    EXPECT_GT(kept.size(), 0);
    EXPECT_LE(kept.size(), chart.currentGeometry().xLabels.size());
}

} // namespace

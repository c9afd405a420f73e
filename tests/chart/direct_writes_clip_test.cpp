// The chart writes some pixels straight into the image a window paints on (fills, kept
// labels). A window's paint covers only what needs it, a system clip on the engine: what lies
// outside it belongs to whatever is there and must not change, and what lies inside is the
// whole chart's.
#include "chart/t_chart.h"
#include "chart_pictures.h"
#include "tests/support/row_name.h"

#include <QPaintEngine>
#include <QRegion>
#include <gtest/gtest.h>

using namespace loomvane;
using namespace loomvane::chart;
using namespace loomvane::chart::testing;

namespace {

struct ClipCase
{
    const char* name;
    qreal ratio;
    QList<QRect> clip; // in the chart's own pixels
};

void PrintTo(const ClipCase& row, std::ostream* out)
{
    *out << row.name;
}

const QSize ChartSize(497, 273);

class DirectWritesClip : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(DirectWritesClip, StayInsideTheSystemClip)
{
    const ClipCase& row = GetParam();
    TChart chart;
    chart.resize(ChartSize);
    fillLikeTheFeed(*new TBarSeries(&chart), 7);
    // Paints before the clipped one leave the chart keeping labels and bands to copy from.
    const QImage whole = cachedPicture(chart, row.ratio);
    (void)cachedPicture(chart, row.ratio);

    QRegion clip;
    for (const QRect& part : row.clip)
        clip += QRect(part.topLeft() * row.ratio, part.size() * row.ratio);
    QImage clipped = blankImage(ChartSize, row.ratio);
    clipped.paintEngine()->setSystemClip(clip);
    chart.render(&clipped, QPoint(), QRegion(), QWidget::DrawChildren);
    clipped.paintEngine()->setSystemClip(QRegion());

    int outside = 0;
    int insideDiffering = 0;
    for (int y = 0; y < clipped.height(); ++y) {
        for (int x = 0; x < clipped.width(); ++x) {
            const QRgb pixel = clipped.pixel(x, y);
            if (!clip.contains(QPoint(x, y)))
                outside += pixel != QColor(Qt::magenta).rgb();
            else
                insideDiffering += pixel != whole.pixel(x, y);
        }
    }
    EXPECT_EQ(outside, 0) << "pixels written outside the clip";
    EXPECT_EQ(insideDiffering, 0) << "pixels inside the clip that differ from the whole chart";
}

INSTANTIATE_TEST_SUITE_P(
    Clips, DirectWritesClip,
    ::testing::Values(
        ClipCase{"LeftHalf", 1, {QRect(0, 0, 248, 273)}},
        ClipCase{"BandThroughBarsAndLabels", 1, {QRect(0, 150, 497, 90)}},
        ClipCase{"TwoSpotsAtRatioTwo", 2, {QRect(30, 40, 120, 200), QRect(300, 200, 150, 70)}},
        ClipCase{"OneColumnAtRatioOneAndAHalf", 1.5, {QRect(200, 0, 13, 273)}}),
    loomvane::test::rowName<ClipCase>);

} // namespace

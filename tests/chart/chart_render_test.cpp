/*
 * Paints charts into images and reads single pixels back to see that the drawing matches the
 * layout. The helper render computes a geometry, paints it with paintChart and returns both with
 * the colours used, so that each test can look up where something should be and sample the image
 * there. The RenderedChart tests run at device pixel ratios 1 and 2 with the same logical layout.
 * The last test goes through a TChart widget and its own painting instead.
 */
#include "chart/geometry/chart_geometry.h"
#include "chart/model/chart_colors.h"
#include "chart/model/t_bar_series.h"
#include "chart/painting/chart_painter.h"
#include "chart/t_chart.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace loomvane;

using namespace loomvane::chart;

namespace {

const QSize ChartSize(497, 273);
const QColor Red(0xE5, 0x2B, 0x25);

QList<Bar> twentyBars()
{
    // The smallest value is 150 of 999, so every bar is tall enough for samples taken a few pixels
    // inside its outline.
    const QList<double> ys{300, 720, 999, 150, 480, 650};
    const QDateTime start(QDate(2011, 3, 7), QTime(9, 5, 2));
    QList<Bar> bars;
    for (int i = 0; i < 20; ++i)
        bars.append({double(i), ys[i % ys.size()],
                     start.addSecs(i).toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")),
                     DefaultBarColor});
    return bars;
}

struct Rendered
{
    ChartGeometry geometry;
    ChartColors colors;
    QImage image;
    qreal ratio;

    // Takes logical coordinates, as the geometry has them: at ratio 2, x = 10.5 reads device
    // column 21. The point must lie inside the image.
    QColor at(double x, double y) const
    {
        return image.pixelColor(int(std::floor(x * ratio)), int(std::floor(y * ratio)));
    }
    // Whether any pixel in the rectangle differs from the background: text was drawn there.
    bool inked(const QRectF& rect) const
    {
        // Steps of half a logical pixel touch every device pixel up to ratio 2; a higher ratio
        // would need finer steps.
        for (double y = rect.top(); y < rect.bottom(); y += 0.5)
            for (double x = rect.left(); x < rect.right(); x += 0.5)
                if (at(x, y) != colors.background)
                    return true;
        return false;
    }
};

Rendered render(const QList<Bar>& bars, qreal ratio)
{
    Rendered r{computeChartGeometry(bars, Red, ChartSize, QFontMetricsF(QApplication::font())),
               ChartColors::fromPalette(QPalette()),
               QImage(ChartSize * ratio, QImage::Format_ARGB32_Premultiplied), ratio};
    // The image is made in device pixels, 994 by 546 at ratio 2. The ratio must be set before the
    // painter starts, so that it draws in the geometry's logical coordinates.
    r.image.setDevicePixelRatio(ratio);
    // A colour the chart does not use, so places the painting leaves out can be told apart.
    r.image.fill(Qt::magenta);
    QPainter painter(&r.image);
    paintChart(painter, r.geometry, r.colors, QApplication::font());
    return r;
}

class RenderedChart : public testing::TestWithParam<qreal>
{
};

TEST_P(RenderedChart, BarsAreRedWithABlackOutlineWhereTheGeometryPutsThem)
{
    const Rendered r = render(twentyBars(), GetParam());
    const double space = r.geometry.plot.width() / 21;
    for (qsizetype i = 0; i < r.geometry.bars.size(); ++i) {
        const QRectF& bar = r.geometry.bars[i].rect;
        const double x = bar.center().x();
        EXPECT_EQ(r.at(x, bar.center().y()), Red) << "inside bar " << i;
        EXPECT_EQ(r.at(x, bar.bottom() - 3), Red) << "foot of bar " << i;
        // The edge is drawn on whole pixels: rounding finds it, and half a pixel further down lies
        // within the outline. The sample above goes 1.5 pixels up to clear it.
        EXPECT_EQ(r.at(x, std::round(bar.top()) + 0.5), QColor(Qt::black)) << "top of bar " << i;
        EXPECT_EQ(r.at(x - bar.width() / 2 + 3, bar.center().y()), Red) << "left of bar " << i;
        const QColor above = r.at(x, std::round(bar.top()) - 1.5);
        EXPECT_TRUE(above == r.colors.background || above == r.colors.grid) << "above bar " << i;
        // Half a space from the centre is midway to the next bar, as a bar fills only 0.7 of its
        // space, 0.35 on either side.
        EXPECT_NE(r.at(x + space / 2, bar.center().y()), Red) << "gap after bar " << i;
    }
}

TEST_P(RenderedChart, GridLinesStandOnlyAtDrawnLabels)
{
    const Rendered r = render(twentyBars(), GetParam());
    for (qsizetype i = 0; i < r.geometry.xLabels.size(); ++i) {
        const XLabel& label = r.geometry.xLabels[i];
        const double freeAbove = r.geometry.bars[i].rect.top() - r.geometry.plot.top();
        // Bars that reach close to the top leave too little free height to sample the grid line
        // above them.
        if (freeAbove < 6)
            continue;
        const QColor c = r.at(label.tickX, r.geometry.plot.top() + freeAbove / 2);
        if (label.drawn) {
            EXPECT_EQ(c, r.colors.grid) << "label " << i;
            EXPECT_TRUE(r.inked(label.rect)) << "label " << i;
        } else {
            EXPECT_EQ(c, r.colors.background) << "label " << i;
        }
    }
}

TEST_P(RenderedChart, EveryValueLabelIsWritten)
{
    const Rendered r = render(twentyBars(), GetParam());
    for (const YTick& tick : r.geometry.yTicks)
        EXPECT_TRUE(r.inked(tick.rect)) << qPrintable(tick.text);
}

TEST_P(RenderedChart, EmptyChartShowsBothAxesWithTheirZero)
{
    const Rendered r = render({}, GetParam());
    const QRectF& plot = r.geometry.plot;
    // The axes lie just outside the plot, left of it and below it, hence half a pixel beyond its
    // edges.
    EXPECT_EQ(r.at(plot.left() - 0.5, plot.top() + 10), r.colors.axis) << "vertical axis";
    EXPECT_EQ(r.at(plot.left() + 10, plot.bottom() + 0.5), r.colors.axis) << "horizontal axis";
    EXPECT_TRUE(r.inked(r.geometry.xLabels[0].rect));
    EXPECT_TRUE(r.inked(r.geometry.yTicks[0].rect));
    // The lone zero of each axis sits in the middle and has its grid line there; both are sampled
    // 10 pixels from the plot's edge, away from the axes.
    EXPECT_EQ(r.at(plot.center().x(), plot.top() + 10), r.colors.grid);
    EXPECT_EQ(r.at(plot.left() + 10, plot.center().y()), r.colors.grid);
    EXPECT_NE(r.at(0.5, 0.5), QColor(Qt::magenta)) << "the whole image is painted";
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, RenderedChart, testing::Values(1.0, 2.0),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so the ratio
                             // is cut to a whole number; 1.5 would clash with 1.
                             return "ratio_" + std::to_string(int(info.param));
                         });

TEST(ChartWidget, PaintsTheBarsOfItsSeries)
{
    TChart chart;
    chart.resize(ChartSize);
    auto* series = new TBarSeries(&chart);
    for (const Bar& bar : twentyBars())
        series->addXY(bar.x, bar.y, bar.label, bar.color);
    // Grabbing makes the widget paint itself without being shown, and the geometry is read
    // afterwards to match that picture.
    const QImage image = chart.grab().toImage();
    const ChartGeometry g = chart.currentGeometry();
    ASSERT_EQ(g.bars.size(), 20);
    for (const BarBox& bar : g.bars)
        EXPECT_EQ(image.pixelColor(bar.rect.center().toPoint()), series->seriesColor());
}

} // namespace

// The horizontal axis's tick marks, sampled on a painted chart: they stand at drawn labels only.
#include "chart/geometry/chart_geometry.h"
#include "chart/model/chart_colors.h"
#include "chart/painting/chart_painter.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <gtest/gtest.h>

using namespace loomvane::chart;

namespace {

// Twenty bars whose labels are too wide for all of them to be drawn.
QList<Bar> twentyLabelledBars()
{
    const QDateTime start(QDate(2011, 3, 7), QTime(9, 5, 2));
    QList<Bar> bars;
    for (int i = 0; i < 20; ++i)
        bars.append({double(i), double(100 + 40 * i),
                     start.addSecs(i).toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")),
                     DefaultBarColor});
    return bars;
}

class XAxisTicks : public testing::TestWithParam<qreal>
{
};

TEST_P(XAxisTicks, StandOnlyAtDrawnLabels)
{
    const qreal ratio = GetParam();
    const ChartGeometry g =
        computeChartGeometry(twentyLabelledBars(), QColor(0xE5, 0x2B, 0x25), QSize(497, 273),
                             QFontMetricsF(QApplication::font()));
    const ChartColors colors = ChartColors::fromPalette(QPalette());
    QImage image(QSize(497, 273) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        paintChart(painter, g, colors, QApplication::font());
    }
    // Below the axis line, within the tick's length and above the labels' text.
    const double y = g.plot.bottom() + g.spacing.tickLength - 1;
    int drawn = 0;
    int skipped = 0;
    for (qsizetype i = 0; i < g.xLabels.size(); ++i) {
        const XLabel& label = g.xLabels[i];
        const QColor seen =
            image.pixelColor(int(std::floor(label.tickX * ratio)), int(std::floor(y * ratio)));
        EXPECT_EQ(seen, label.drawn ? colors.axis : colors.background)
            << "label " << i << (label.drawn ? " (drawn)" : " (not drawn)");
        ++(label.drawn ? drawn : skipped);
    }
    EXPECT_GT(drawn, 1);
    EXPECT_GT(skipped, 0) << "every label was drawn, so nothing tells ticks apart";
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, XAxisTicks, testing::Values(1.0, 2.0), [](const auto& info) {
    return "ratio_" + std::to_string(int(info.param));
});

} // namespace

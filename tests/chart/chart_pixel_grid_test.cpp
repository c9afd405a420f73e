#include "chart_pictures.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace loomvane;

using namespace loomvane::chart;
using namespace loomvane::chart::testing;

namespace {

const QSize ChartSize(497, 273);

// The chart painted at one device pixel ratio, read in device pixels.
struct DevicePicture
{
    QImage image;
    qreal ratio;

    int at(double logical) const { return int(std::lround(logical * ratio)); }
    QRgb pixel(int x, int y) const { return image.pixel(x, y); }
    // How many pixels from (x, y) on, stepping by (dx, dy), have the colour.
    int run(int x, int y, int dx, int dy, QRgb colour) const
    {
        int n = 0;
        while (image.valid(x, y) && pixel(x, y) == colour) {
            ++n;
            x += dx;
            y += dy;
        }
        return n;
    }
};

class WholeDevicePixels : public ::testing::TestWithParam<qreal>
{
protected:
    void SetUp() override
    {
        chart.resize(ChartSize);
        series = new TBarSeries(&chart);
        fillLikeTheFeed(*series, 11);
        picture = {cachedPicture(chart, GetParam()), GetParam()};
        colors = chart.currentColors();
        line = std::max(1, int(std::lround(GetParam())));
    }

    TChart chart;
    TBarSeries* series = nullptr;
    DevicePicture picture;
    ChartColors colors;
    int line = 1;
};

// Each bar's outline is as thick on all four sides, that thickness is the thickness of a line,
// and all bars are equally wide.
TEST_P(WholeDevicePixels, BarsHaveEvenOutlinesAndEqualWidths)
{
    const QRgb red = series->seriesColor().rgb();
    const QRgb black = colors.outline.rgb();
    const ChartGeometry& g = chart.currentGeometry();
    QList<int> widths;
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const QRectF& bar = g.bars[i].rect;
        if (bar.height() * GetParam() < 4 * line + 2)
            continue;
        const int cx = int(std::floor(bar.center().x() * GetParam()));
        const int cy = int(std::floor(bar.center().y() * GetParam()));
        ASSERT_EQ(picture.pixel(cx, cy), red) << "bar " << i;
        const int leftInside = cx - picture.run(cx, cy, -1, 0, red) + 1;
        const int rightInside = cx + picture.run(cx, cy, 1, 0, red) - 1;
        const int topInside = cy - picture.run(cx, cy, 0, -1, red) + 1;
        const int bottomInside = cy + picture.run(cx, cy, 0, 1, red) - 1;
        const int left = picture.run(leftInside - 1, cy, -1, 0, black);
        const int right = picture.run(rightInside + 1, cy, 1, 0, black);
        const int top = picture.run(cx, topInside - 1, 0, -1, black);
        const int bottom = picture.run(cx, bottomInside + 1, 0, 1, black);
        EXPECT_EQ(left, line) << "left outline of bar " << i;
        EXPECT_EQ(right, line) << "right outline of bar " << i;
        EXPECT_EQ(top, line) << "top outline of bar " << i;
        EXPECT_EQ(bottom, line) << "bottom outline of bar " << i;
        widths.append(rightInside - leftInside + 1 + left + right);
    }
    ASSERT_GT(widths.size(), 10);
    const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
    EXPECT_LE(*widest - *narrowest, 1);
}

// A bar of value 0 still shows: its outline lies on the axis, a line thick and as wide as
// every other bar.
TEST_P(WholeDevicePixels, ABarOfValueZeroIsItsOutlineAlongTheAxis)
{
    series->removeAt(0);
    series->addXY(20, 0, QStringLiteral("2011.03.07 09:05:22"));
    picture.image = cachedPicture(chart, GetParam());
    const ChartGeometry& g = chart.currentGeometry();
    const QRgb black = colors.outline.rgb();
    const QRgb red = series->seriesColor().rgb();

    // The width of a bar that stands tall, read across its middle.
    const auto tallest = std::min_element(g.bars.begin(), g.bars.end() - 1, [](auto& a, auto& b) {
        return a.rect.top() < b.rect.top();
    });
    const int tx = int(std::floor(tallest->rect.center().x() * GetParam()));
    const int ty = int(std::floor(tallest->rect.center().y() * GetParam()));
    const int leftInside = tx - picture.run(tx, ty, -1, 0, red) + 1;
    const int rightInside = tx + picture.run(tx, ty, 1, 0, red) - 1;
    const int width = rightInside - leftInside + 1 + picture.run(leftInside - 1, ty, -1, 0, black) +
                      picture.run(rightInside + 1, ty, 1, 0, black);

    const int axis = picture.at(g.plot.bottom());
    const int cx = int(std::floor(g.bars.back().rect.center().x() * GetParam()));
    ASSERT_EQ(picture.pixel(cx, axis), colors.axis.rgb()) << "the axis is where it was";
    EXPECT_EQ(picture.run(cx, axis - 1, 0, -1, black), line) << "the outline's thickness";
    EXPECT_EQ(picture.run(cx, axis - 1, -1, 0, black) + picture.run(cx, axis - 1, 1, 0, black) - 1,
              width)
        << "the outline's width";
}

// Grid lines, axes and the frame are single crisp lines: one colour, a line's thickness, and
// nothing but exact colours beside them.
TEST_P(WholeDevicePixels, LinesAreCrisp)
{
    const ChartGeometry& g = chart.currentGeometry();
    const QRgb background = colors.background.rgb();
    const QRgb grid = colors.grid.rgb();
    const QRgb axis = colors.axis.rgb();
    const int left = picture.at(g.plot.left());
    const int right = picture.at(g.plot.right());
    const int top = picture.at(g.plot.top());
    const int bottom = picture.at(g.plot.bottom());

    // Inside the plot there are only the exact colours of background, grid and bars.
    const QSet<QRgb> plotColours{background, grid, colors.outline.rgb(),
                                 series->seriesColor().rgb()};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ASSERT_TRUE(plotColours.contains(picture.pixel(x, y))) << x << "," << y;

    // The horizontal grid, read down the free column at the plot's right end.
    const int column = right - 1;
    int lines = 0;
    for (int y = top; y < bottom;) {
        const int n = picture.run(column, y, 0, 1, grid);
        if (n > 0) {
            EXPECT_EQ(n, line) << "grid line at " << y;
            ++lines;
            y += n;
        } else {
            ++y;
        }
    }
    EXPECT_GE(lines, 3);

    // The vertical grid, read along a row near the top where only the tallest bars reach.
    int row = top + line;
    while (picture.pixel(column, row) != background)
        ++row;
    for (int x = left; x < right;) {
        const int n = picture.run(x, row, 1, 0, grid);
        if (n > 0) {
            EXPECT_EQ(n, line) << "grid line at " << x;
            x += n;
        } else {
            ++x;
        }
    }

    // The axes: a line's thickness, and background beyond them.
    const int middle = (top + bottom) / 2;
    EXPECT_EQ(picture.run(left - 1, middle, -1, 0, axis), line) << "vertical axis";
    EXPECT_EQ(picture.pixel(left - 1 - line, middle), background);
    EXPECT_EQ(picture.run(column, bottom, 0, 1, axis), line) << "horizontal axis";
    EXPECT_EQ(picture.pixel(column, bottom + line), background);

    // The frame, on every side, and its corners.
    const QRgb frame = colors.frame.rgb();
    const int w = picture.image.width();
    const int h = picture.image.height();
    EXPECT_EQ(picture.run(0, h / 2, 1, 0, frame), line) << "left";
    EXPECT_EQ(picture.run(picture.at(ChartSize.width()) - 1, h / 2, -1, 0, frame), line);
    EXPECT_EQ(picture.run(w / 2, 0, 0, 1, frame), line) << "top";
    EXPECT_EQ(picture.run(w / 2, picture.at(ChartSize.height()) - 1, 0, -1, frame), line);
    EXPECT_EQ(picture.pixel(0, 0), frame) << "top left corner";
    EXPECT_EQ(picture.pixel(picture.at(ChartSize.width()) - 1, 0), frame);
    EXPECT_EQ(picture.pixel(0, picture.at(ChartSize.height()) - 1), frame);
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, WholeDevicePixels,
                         ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0), [](const auto& info) {
                             return "ratio_" + std::to_string(int(info.param * 100));
                         });

} // namespace

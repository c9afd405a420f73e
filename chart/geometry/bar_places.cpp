/*
 * Turns bars into coloured boxes in plot pixels, using the plot and ranges that fitting the axes
 * has already set.
 */
#include "chart/geometry/bar_places.h"

#include "chart/model/chart_colors.h"

#include <algorithm>

namespace loomvane::chart {

namespace {
// Share of the space per bar that the bar itself takes.
constexpr double BarWidthShare = 0.7;
} // namespace

void placeBars(ChartGeometry& g, const QList<Bar>& bars, const QColor& seriesColor)
{
    if (bars.isEmpty())
        return;
    // Bars at X 1, 2 and 3 have the range 0 to 4: over 400 pixels they stand 100 apart and are 70
    // wide.
    g.barWidth = BarWidthShare * g.plot.width() / double(bars.size() + 1);
    g.bars.reserve(bars.size());
    for (const Bar& bar : bars) {
        const double centre = g.xToPixel(bar.x);
        // Pixel Y grows downwards, so the larger value gives the top edge.
        const double high = g.yToPixel(std::max(bar.y, 0.0));
        const double low = g.yToPixel(std::min(bar.y, 0.0));
        g.bars.append({QRectF(centre - g.barWidth / 2, high, g.barWidth, low - high),
                       barColor(bar.color, seriesColor)});
    }
}

} // namespace loomvane::chart

#include "chart/model/chart_palette.h"

#include <algorithm>

namespace loomvane::chart {

namespace {
bool sameColor(const QColor& a, const QColor& b)
{
    return a.isValid() && b.isValid() && a.rgb() == b.rgb();
}
} // namespace

const QList<QColor>& seriesPalette()
{
    // Clear, saturated hues that stay apart from each other on light and dark backgrounds.
    static const QList<QColor> palette{
        QColor(0xE5, 0x2B, 0x25), // red
        QColor(0x2E, 0x9E, 0x44), // green
        QColor(0xF2, 0xB7, 0x05), // yellow
        QColor(0x1F, 0x6F, 0xE0), // blue
        QColor(0x8E, 0x44, 0xAD), // purple
        QColor(0x16, 0xA0, 0x9E), // teal
        QColor(0xF0, 0x7A, 0x16), // orange
        QColor(0x7F, 0x8C, 0x8D), // grey
        QColor(0xD6, 0x33, 0x84), // pink
        QColor(0x6B, 0x4F, 0x2A), // brown
    };
    return palette;
}

QColor pickSeriesColor(const QList<QColor>& usedBySeries, const QColor& chartColor,
                       const QColor& backWallColor)
{
    const QList<QColor>& palette = seriesPalette();
    const auto clashesWithChart = [&](const QColor& c) {
        return sameColor(c, chartColor) || sameColor(c, backWallColor);
    };
    for (const QColor& candidate : palette) {
        const bool used = std::any_of(usedBySeries.begin(), usedBySeries.end(),
                                      [&](const QColor& u) { return sameColor(u, candidate); });
        if (!used && !clashesWithChart(candidate))
            return candidate;
    }
    // All taken: go round again, still keeping clear of the chart's own colours.
    for (qsizetype i = 0; i < palette.size(); ++i) {
        const QColor& candidate = palette[(usedBySeries.size() + i) % palette.size()];
        if (!clashesWithChart(candidate))
            return candidate;
    }
    return palette.first();
}

} // namespace loomvane::chart

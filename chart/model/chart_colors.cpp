#include "chart/model/chart_colors.h"

#include "chart/model/chart_bar.h"

#include <QPalette>
#include <algorithm>

namespace loomvane::chart {

namespace {

bool sameColor(const QColor& a, const QColor& b)
{
    return a.isValid() && b.isValid() && a.rgb() == b.rgb();
}

QColor blend(const QColor& from, const QColor& to, double share)
{
    // The mix of two channels is never negative, so adding a half and cutting rounds it half
    // up, with no call into libm (see geometry/inline_maths.h).
    const auto mix = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace

ChartColors ChartColors::fromPalette(const QPalette& palette, const QColor& chartColor,
                                     const QColor& backWallColor)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor ink = palette.color(QPalette::Text);
    ChartColors colors;
    colors.background = chartBackground(chartColor, palette);
    colors.backWall = backWallBackground(backWallColor, colors.background);
    colors.frame = blend(base, ink, 0.22);
    colors.grid = blend(base, ink, 0.11);
    colors.axis = blend(base, ink, 0.55);
    colors.text = blend(base, ink, 0.80);
    return colors;
}

QColor chartBackground(const QColor& chartColor, const QPalette& palette)
{
    return chartColor.isValid() ? chartColor : palette.color(QPalette::Base);
}

QColor backWallBackground(const QColor& backWallColor, const QColor& chartBackground)
{
    return backWallColor.isValid() ? backWallColor : chartBackground;
}

QColor barColor(quint32 color, const QColor& seriesColor)
{
    return color == DefaultBarColor ? seriesColor : QColor::fromRgb(color & 0xFFFFFFu);
}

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

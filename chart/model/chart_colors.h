#pragma once

#include <QColor>
#include <QList>

class QPalette;

namespace loomvane::chart {

// The chart's colour rule, all of it: which colour each thing of a chart is drawn in.

// The colours of everything but the bars.
struct ChartColors
{
    QColor background;
    QColor backWall;
    QColor frame;
    QColor grid;
    QColor axis;
    QColor text;
    QColor outline = Qt::black;

    // Follows the theme's document colours, so a dark theme stays readable: the frame, grid,
    // axes and text lie between its background and its text colour. The background is the
    // chart's own colour and the plot's the back wall's, where they are valid (see below).
    static ChartColors fromPalette(const QPalette& palette, const QColor& chartColor = {},
                                   const QColor& backWallColor = {});

    bool operator==(const ChartColors&) const = default;
};

// What is drawn behind everything: the chart's own colour, or the theme's document background
// when it has none (an invalid colour).
QColor chartBackground(const QColor& chartColor, const QPalette& palette);
// What is drawn behind the plot: the back wall's own colour, or the chart's background.
QColor backWallBackground(const QColor& backWallColor, const QColor& chartBackground);

// A bar's own colour (0xRRGGBB), or its series' colour for DefaultBarColor.
QColor barColor(quint32 color, const QColor& seriesColor);

// The colours series take in turn as they join a chart; red comes first.
const QList<QColor>& seriesPalette();

// The first palette colour that no other series uses and that differs from the chart's and its
// back wall's colours. When every colour is taken, colours are reused in palette order.
QColor pickSeriesColor(const QList<QColor>& usedBySeries, const QColor& chartColor,
                       const QColor& backWallColor);

} // namespace loomvane::chart

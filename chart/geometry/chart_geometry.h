#pragma once

#include "chart/model/chart_bar.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QFontMetricsF;

namespace loomvane::chart {

class TextMetrics;

// Inclusive value range of one axis; min == max only on an axis with nothing to show.
struct AxisRange
{
    double min = 0;
    double max = 0;

    // Where a value lies between the places of min and max; in the middle when min == max.
    double place(double value, double atMin, double atMax) const;
};

// A bar as drawn: its rectangle in widget pixels and its resolved colour.
struct BarBox
{
    QRectF rect;
    QColor color;
};

// A horizontal axis label: its text, the place it would take, where its tick stands, and
// whether thinning kept it.
struct XLabel
{
    QString text;
    QRectF rect;
    double tickX = 0;
    bool drawn = false;
};

// A vertical axis tick with its text.
struct YTick
{
    double value = 0;
    double y = 0;
    QString text;
    QRectF rect;
};

// Fixed spacing of the chart's furniture, in logical pixels: it grows neither with the font nor
// with the screen's resolution.
struct ChartSpacing
{
    double padding = 8;       // between the widget's edge and anything drawn
    double tickLength = 4;    // ticks stand outside the plot
    double labelGap = 4;      // between a tick's end and its label
    double labelSpread = 1.5; // y labels stand at least this many text heights apart
};

// Everything the painter needs, computed from the bars, the widget size and the font alone.
struct ChartGeometry
{
    QRectF bounds;
    QRectF plot;
    ChartSpacing spacing;
    AxisRange xRange;
    AxisRange yRange;
    double yStep = 0; // 0 on an axis with nothing to show
    double barWidth = 0;
    QList<BarBox> bars;    // in the order of the bars given
    QList<XLabel> xLabels; // one per bar, in the order of the bars given
    QList<YTick> yTicks;   // from bottom to top

    // Pixel position of a value on each axis.
    double xToPixel(double x) const;
    double yToPixel(double y) const;
};

// Lays the chart out, in the steps below (axes_fit.h, bar_places.h, label_places.h): the X
// labels measured, the axes fitted to the bars and to them, the bars placed, the labels placed
// and thinned. A bar whose colour is DefaultBarColor is given seriesColor.
ChartGeometry computeChartGeometry(const QList<Bar>& bars, const QColor& seriesColor,
                                   const QSizeF& size, const TextMetrics& text,
                                   const ChartSpacing& spacing = {});
ChartGeometry computeChartGeometry(const QList<Bar>& bars, const QColor& seriesColor,
                                   const QSizeF& size, const QFontMetricsF& metrics,
                                   const ChartSpacing& spacing = {});

} // namespace loomvane::chart

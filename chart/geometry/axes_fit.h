#pragma once

#include "chart/geometry/chart_geometry.h"

namespace loomvane::chart {

// The first step of the layout: both axes fitted to the bars, and the plot to the widget and
// to the labels around it. Gives the bounds, the spacing, the axis ranges, the Y step and
// ticks in place, and the plot, whose edges are whole pixels: above it room for half the top Y
// label, below it the X ticks and one line of labels, at its left the Y labels, and its sides
// moved in until every X label (`xLabels`, one per bar as measureXLabels makes them) fits in
// the widget. No bars and no X labels are placed yet.
ChartGeometry fitAxes(const QList<Bar>& bars, const QList<XLabel>& xLabels, const QSizeF& size,
                      const TextMetrics& text, const ChartSpacing& spacing = {});

} // namespace loomvane::chart

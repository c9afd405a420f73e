#pragma once

#include "chart/geometry/chart_geometry.h"

namespace loomvane::chart {

// The second step of the layout: a box for each bar over the fitted axes, centred on its X,
// from 0 to its value, all of one width, in its own colour or the series' one.
void placeBars(ChartGeometry& geometry, const QList<Bar>& bars, const QColor& seriesColor);

} // namespace loomvane::chart

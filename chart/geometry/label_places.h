#pragma once

#include "chart/geometry/chart_geometry.h"

namespace loomvane::chart {

// The X labels measured, before the axes are fitted to them: one per bar with its text, or a
// lone "0" on a chart without bars; each as wide as its text and one line high, at the origin.
QList<XLabel> measureXLabels(const QList<Bar>& bars, const TextMetrics& text);

// The last step of the layout: the labels measureXLabels made, centred under their bars (the
// "0" under the middle of the plot) a tick and a gap below the axis, then thinned.
void placeXLabels(ChartGeometry& geometry, const QList<Bar>& bars, QList<XLabel> labels);

// Marks which labels are drawn: thinLabels over them from left to right by their ticks,
// whatever order they are held in.
void thinXLabels(QList<XLabel>& labels);

} // namespace loomvane::chart

#pragma once

#include <QColor>
#include <QList>

namespace loomvane::chart {

// The colours series take in turn as they join a chart; red comes first.
const QList<QColor>& seriesPalette();

// The first palette colour that no other series uses and that differs from the chart's and its
// back wall's colours. When every colour is taken, colours are reused in palette order.
QColor pickSeriesColor(const QList<QColor>& usedBySeries, const QColor& chartColor,
                       const QColor& backWallColor);

} // namespace loomvane::chart

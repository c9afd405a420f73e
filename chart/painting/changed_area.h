#pragma once

#include "chart/geometry/chart_geometry.h"

#include <QRegion>

namespace loomvane::chart {

// The logical pixels where a picture of `now` can differ from one of `shown`, two layouts
// with the same base (sameBase) and the same colours: for each bar, vertical grid line, X tick
// and label that moved or changed, where it was and where it is; of a bar that only grew or
// shrank, the strip between its two tops. Each part has room for rounding to device pixels
// and, around a label, for glyphs that reach out of its box; empty when nothing changed. As
// few rectangles as pay at `ratio` device pixels per logical pixel (bandedArea).
QRegion changedArea(const ChartGeometry& shown, const ChartGeometry& now, qreal ratio);

} // namespace loomvane::chart

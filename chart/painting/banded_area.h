#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

namespace loomvane::chart {

// Rectangles sent as a region of few: a region's rectangles are banded (each distinct top or
// bottom edge cuts every rectangle across it), and each one is a request to the X server and
// a copy of its own, at about the cost of copying a couple of thousand device pixels. So the
// parts are cut into horizontal bands: the rows above `divideFrom` one, those from `divideTo`
// on one, and those between divided evenly into as many as costs least; in each band the
// parts it crosses are joined along the row wherever copying the gap costs less than a
// rectangle. The result covers every part; `ratio` is device pixels per logical pixel.
QRegion bandedArea(const QList<QRect>& parts, int divideFrom, int divideTo, qreal ratio);

} // namespace loomvane::chart

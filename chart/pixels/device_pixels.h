#pragma once

#include <QRect>
#include <QTransform>

class QPainter;

namespace loomvane::chart {

// The device pixel grid a painter draws on. Lines, outlines and bars are placed on whole
// device pixels, so they stay crisp and even at any device pixel ratio, fractional ones
// included; texts keep the painter's logical coordinates, moved by the same whole-pixel origin.
class DevicePixels
{
public:
    explicit DevicePixels(const QPainter& painter);

    qreal scale() const { return scale_; }
    // The thickness of a one-pixel line: a whole number of device pixels.
    int line() const { return line_; }
    // A logical coordinate on the device grid, relative to the origin.
    int at(double logical) const;
    // The device pixels of a logical rectangle whose edges are on the logical grid.
    QRect rect(const QRectF& logical) const;

    // World transforms to combine with the painter's: one that draws in device pixels from the
    // whole-pixel origin, and one that draws in logical pixels from that same origin.
    const QTransform& deviceSpace() const { return deviceSpace_; }
    const QTransform& logicalSpace() const { return logicalSpace_; }

private:
    qreal scale_ = 1;
    int line_ = 1;
    QTransform deviceSpace_;
    QTransform logicalSpace_;
};

} // namespace loomvane::chart

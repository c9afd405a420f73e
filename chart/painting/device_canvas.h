#pragma once

#include "chart/painting/device_pixels.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <vector>

namespace loomvane::chart {

// Solid fills of whole device pixels, for everything of the chart but its text. Where the
// painter draws plainly onto a 32-bit image (as a window's backing store and most renders
// are), the fills are written straight into its pixels: narrow bars cost Qt's fill a call per
// scanline, and that is most of a frame (see painterImage for what that relies on). Anything
// else goes through the painter, with the same pixels as the result.
class DeviceCanvas
{
public:
    explicit DeviceCanvas(QPainter& painter);
    ~DeviceCanvas();
    DeviceCanvas(const DeviceCanvas&) = delete;
    DeviceCanvas& operator=(const DeviceCanvas&) = delete;

    const DevicePixels& grid() const { return grid_; }
    void fill(const QRect& rect, const QColor& color);
    // A rectangle filled with `inside` and outlined `line` pixels deep with `outline`, the
    // whole cut to `within`.
    void fillFramed(const QRect& rect, int line, const QColor& outline, const QColor& inside,
                    const QRect& within);

    // Where a line one logical pixel thick through a logical position starts: at the device
    // pixel of the logical pixel's start, so whole ratios draw what ratio 1 draws, scaled.
    int lineStart(double logical) const;

private:
    void writeDirect(const QRect& rect, QRgb pixel);
    void writeFramedDirect(const QRect& rect, int line, QRgb outline, QRgb inside,
                           const QRect& within);

    QPainter& painter_;
    DevicePixels grid_;
    QImage* image_ = nullptr; // set when fills are written straight into it
    QPoint offset_;           // the grid's origin in the image
    QList<QRect> allowed_;    // the parts of the image the painter may touch
    std::vector<QRgb> row_;   // one row of a framed rectangle, written row after row
};

} // namespace loomvane::chart

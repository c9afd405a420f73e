#pragma once

#include "chart/pixels/device_pixels.h"
#include "chart/pixels/fill_bands.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>

namespace loomvane::chart {

// Solid fills of whole device pixels, for everything of the chart but its text. Where the
// painter draws plainly onto a 32-bit image (as a window's backing store and most renders
// are), opaque fills are kept and written straight into its pixels together when flushed, each
// pixel once: a frame is bound by memory writes, and the plot's background lies under every
// bar and line (see painterImage for what writing there relies on). Anything else goes through
// the painter at once, with the same pixels as the result.
class DeviceCanvas
{
public:
    explicit DeviceCanvas(QPainter& painter);
    ~DeviceCanvas();
    DeviceCanvas(const DeviceCanvas&) = delete;
    DeviceCanvas& operator=(const DeviceCanvas&) = delete;

    const DevicePixels& grid() const { return grid_; }
    const QPaintDevice* device() const { return painter_.device(); }
    void fill(const QRect& rect, const QColor& color);
    // A rectangle filled with `inside` and outlined `line` pixels deep with `outline`, the
    // whole cut to `within`.
    void fillFramed(const QRect& rect, int line, const QColor& outline, const QColor& inside,
                    const QRect& within);
    // An opaque image copied onto its device pixels, over the fills before it and under those
    // after it. Kept until the flush, so the fills on both sides can go in one pass when
    // none after it touches it. The image must live until then.
    void blit(const QRect& rect, const QImage& image);
    // Writes what is kept, so that the painter's own drawing may follow.
    void flush();
    // Lets the painter draw in its own coordinates between the fills before and those after.
    template <class Draw> void drawBetween(Draw&& draw)
    {
        flush();
        painter_.restore();
        draw(painter_);
        begin();
    }

    // Where a line one logical pixel thick through a logical position starts: at the device
    // pixel of the logical pixel's start, so whole ratios draw what ratio 1 draws, scaled.
    int lineStart(double logical) const;

private:
    void begin();
    void record(const QRect& rect, QRgb pixel);
    void drawImage(const QRect& rect, const QImage& image);

    QPainter& painter_;
    DevicePixels grid_;
    QImage* image_ = nullptr; // set when fills are written straight into it
    QPoint offset_;           // the grid's origin in the image
    QList<QRect> allowed_;    // the parts of the image the painter may touch
    QRect reach_;             // their bounds
    FillBands bands_;
    const QImage* blitImage_ = nullptr; // an image to copy at the flush, after bands_[0, mark)
    QRect blitRect_;
    qsizetype blitMark_ = 0;
};

} // namespace loomvane::chart

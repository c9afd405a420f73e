/*
 * Queues opaque fills and one image copy for the target image and writes them together at a flush;
 * without direct access to that image, calls draw through the painter at once. begin() puts the
 * painter in device-pixel coordinates, which drawImage() needs. Queued fills are in image pixels,
 * while the waiting copy stays in grid coordinates.
 */
#include "chart/pixels/device_canvas.h"

#include "chart/pixels/painter_image.h"

#include <cmath>

namespace loomvane::chart {

// The grid is taken from the painter before begin() changes its transform. After begin() an
// upright, evenly scaled painter is only shifted by whole pixels, which is what directPixels()
// asks for.
DeviceCanvas::DeviceCanvas(QPainter& painter) : painter_(painter), grid_(painter)
{
    begin();
    DirectPixels direct = directPixels(painter_, painter_.deviceTransform());
    if (!direct.image)
        return;
    offset_ = direct.offset;
    allowed_ = std::move(direct.allowed);
    for (const QRect& part : allowed_)
        reach_ |= part;
    image_ = direct.image;
}

DeviceCanvas::~DeviceCanvas()
{
    flush();
    painter_.restore();
}

void DeviceCanvas::begin()
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setWorldTransform(grid_.deviceSpace(), true);
}

int DeviceCanvas::lineStart(double logical) const
{
    // At scale 1.5, position 10.7 floors to 10 and gives device pixel 15; unfloored it would round
    // to 16.
    return grid_.at(std::floor(logical));
}

void DeviceCanvas::fill(const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    if (image_ && color.alpha() == 255)
        record(rect, color.rgba());
    else
        painter_.fillRect(rect, color);
}

void DeviceCanvas::record(const QRect& rect, QRgb pixel)
{
    // Cutting to reach_ keeps the fill inside the image, as FillBands requires; the exact allowed
    // parts are applied on writing.
    bands_.add(rect.translated(offset_) & reach_, pixel);
}

void DeviceCanvas::fillFramed(const QRect& rect, int line, const QColor& outline,
                              const QColor& inside, const QRect& within)
{
    if (rect.width() <= 2 * line || rect.height() <= 2 * line) {
        fill(rect & within, outline);
        return;
    }
    const QRect middle = rect.adjusted(line, line, -line, -line);
    if (image_ && outline.alpha() == 255 && inside.alpha() == 255) {
        // Kept fills are written once per pixel, so the inside may simply cover the outline.
        record(rect & within, outline.rgba());
        record(middle & within, inside.rgba());
        return;
    }
    // Each side a fill of its own around the inside, so that every pixel is written once.
    const int w = rect.width();
    const int h = rect.height();
    fill(QRect(rect.left(), rect.top(), w, line) & within, outline);
    fill(QRect(rect.left(), rect.bottom() + 1 - line, w, line) & within, outline);
    fill(QRect(rect.left(), rect.top() + line, line, h - 2 * line) & within, outline);
    fill(QRect(rect.right() + 1 - line, rect.top() + line, line, h - 2 * line) & within, outline);
    fill(middle & within, inside);
}

void DeviceCanvas::blit(const QRect& rect, const QImage& image)
{
    if (!image_) {
        drawImage(rect, image);
        return;
    }
    // Only one image can wait, so an earlier one is written out first.
    if (blitImage_)
        flush();
    blitImage_ = &image;
    blitRect_ = rect;
    blitMark_ = bands_.size();
}

void DeviceCanvas::drawImage(const QRect& rect, const QImage& image)
{
    painter_.drawImage(QRectF(rect), image, QRectF(image.rect()));
}

void DeviceCanvas::flush()
{
    if (!image_)
        return;
    const qsizetype end = bands_.size();
    if (!blitImage_) {
        bands_.write(*image_, allowed_, 0, end);
    } else if (!bands_.touches(blitRect_.translated(offset_), blitMark_)) {
        // Nothing after the image lands on it: every fill in one pass, then the image over them.
        bands_.write(*image_, allowed_, 0, end);
        drawImage(blitRect_, *blitImage_);
    } else {
        // A later fill overlaps the image, so the fills split at the mark: those before, the
        // image, then those after.
        bands_.write(*image_, allowed_, 0, blitMark_);
        drawImage(blitRect_, *blitImage_);
        bands_.write(*image_, allowed_, blitMark_, end);
    }
    bands_.clear();
    blitImage_ = nullptr;
}

} // namespace loomvane::chart

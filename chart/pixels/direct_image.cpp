/*
 * Reads and writes pixels of the image under a painter, taking areas relative to the grid's origin
 * and shifting them by offset_. The image, offset and allowed parts come from directPixels();
 * where that refuses, the image stays null and copies fail. Copying in clips to the allowed parts,
 * while reading out needs the area whole inside one of them.
 */
#include "chart/pixels/direct_image.h"

#include "chart/pixels/device_pixels.h"
#include "chart/pixels/painter_image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace loomvane::chart {

DirectImage::DirectImage(QPainter& painter, const DevicePixels& grid)
{
    DirectPixels direct = directPixels(painter, grid.deviceSpace() * painter.deviceTransform());
    image_ = direct.image;
    offset_ = direct.offset;
    allowed_ = std::move(direct.allowed);
}

bool DirectImage::copyOver(const QImage& pixels, const QPoint& at, QRgb under)
{
    if (!image_ || sameBytes(pixels.format()) != format())
        return false;
    const QRect placed(at + offset_, pixels.size());
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    const auto row = [&](int y, int x) { return reinterpret_cast<QRgb*>(bits + y * stride) + x; };
    // All of it checked before any of it is written, so a refusal leaves the image as it was.
    for (const QRect& allowed : allowed_) {
        // Parts of the copy outside the painter's reach give an empty rectangle, which passes, so
        // they neither cause a refusal nor get written.
        if (!allAre(placed & allowed, under))
            return false;
    }
    for (const QRect& allowed : allowed_) {
        const QRect r = placed & allowed;
        if (r.isEmpty())
            continue;
        const size_t bytes = size_t(r.width()) * sizeof(QRgb);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* from =
                reinterpret_cast<const QRgb*>(pixels.constScanLine(y - placed.top()));
            // With placed.left() at 5 and r.left() at 8, the first 3 source pixels of each row are
            // skipped.
            std::memcpy(row(y, r.left()), from + (r.left() - placed.left()), bytes);
        }
    }
    return true;
}

bool DirectImage::allAre(const QRect& placed, QRgb pixel) const
{
    for (int y = placed.top(); y <= placed.bottom(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(image_->constScanLine(y)) + placed.left();
        if (!std::all_of(p, p + placed.width(), [pixel](QRgb q) { return q == pixel; }))
            return false;
    }
    return true;
}

bool DirectImage::inReach(const QRect& placed) const
{
    // One part must hold it all; an area spread over two adjoining parts does not count.
    return std::any_of(allowed_.begin(), allowed_.end(),
                       [&placed](const QRect& allowed) { return allowed.contains(placed); });
}

bool DirectImage::reaches(const QRect& area) const
{
    const QRect placed = area.translated(offset_);
    return std::any_of(allowed_.begin(), allowed_.end(),
                       [&placed](const QRect& allowed) { return allowed.intersects(placed); });
}

bool DirectImage::holdsOnly(const QRect& area, QRgb under) const
{
    const QRect placed = area.translated(offset_);
    // The reach is tested first, which keeps allAre() within the image's rows.
    return image_ && inReach(placed) && allAre(placed, under);
}

QImage DirectImage::copy(const QRect& area) const
{
    const QRect placed = area.translated(offset_);
    if (!image_ || !inReach(placed))
        return {};
    QImage part = image_->copy(placed);
    // QImage::copy() carries the ratio over; at 1 the part's size counts in device pixels.
    part.setDevicePixelRatio(1);
    return part;
}

} // namespace loomvane::chart

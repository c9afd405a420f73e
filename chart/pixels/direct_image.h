#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>

class QPainter;

namespace loomvane::chart {

class DevicePixels;

// The pixels of the image a painter draws plainly onto (a 32-bit image, no clip of its own,
// SourceOver at full opacity, moved but not scaled from the device grid), written directly: a
// kept picture is copied in rows where the painter would blend it glyph by glyph. Null where
// any of that does not hold; see painterImage for what writing beside the painter relies on.
class DirectImage
{
public:
    DirectImage(QPainter& painter, const DevicePixels& grid);

    bool isNull() const { return image_ == nullptr; }
    // The image's format, RGB32 counted as ARGB32_Premultiplied: the two hold an opaque pixel
    // in the same bytes, and Qt blends glyphs onto opaque pixels alike in both, so pixels kept
    // from one serve the other (a window's backing store and a render into an image).
    QImage::Format format() const
    {
        return image_ ? sameBytes(image_->format()) : QImage::Format_Invalid;
    }
    static QImage::Format sameBytes(QImage::Format format)
    {
        return format == QImage::Format_RGB32 ? QImage::Format_ARGB32_Premultiplied : format;
    }

    // Copies `pixels` with its top left at `at` (device pixels from the grid's origin), where
    // every pixel it covers in the painter's reach is `under`; else writes nothing and says so.
    bool copyOver(const QImage& pixels, const QPoint& at, QRgb under);

    // Whether any of `area` (device pixels from the grid's origin) is in the painter's reach.
    bool reaches(const QRect& area) const;
    // Whether all of `area` (device pixels from the grid's origin) is in the painter's reach
    // and every pixel of it is `under`.
    bool holdsOnly(const QRect& area, QRgb under) const;
    // The pixels of `area`; null unless all of it is in the painter's reach.
    QImage copy(const QRect& area) const;

private:
    bool inReach(const QRect& placed) const;
    // Whether every pixel of `placed` (image pixels, within it) is `pixel`.
    bool allAre(const QRect& placed, QRgb pixel) const;

    QImage* image_ = nullptr;
    QPoint offset_;        // the grid's origin in the image
    QList<QRect> allowed_; // the parts of the image the painter may touch
};

} // namespace loomvane::chart

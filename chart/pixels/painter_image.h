#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QImage;
class QPainter;
class QTransform;

namespace loomvane::chart {

// The image a painter draws into when it draws with Qt's raster engine straight onto a QImage
// (a QImage of its own, or a window's backing store, which is one on X11, Wayland and
// offscreen); null for any other device.
//
// This leans on Qt internals beyond its documented interface, as Qt 6.4 (Debian 12) and 6.8
// (Debian 13) have them: the raster engine's paintDevice() is the very QImage it draws into,
// not a copy; it draws into that image's own pixel buffer; and for a detached image, writing
// through bits() between the painter's calls changes those same pixels, which the engine neither
// caches nor overwrites. The chart's tests of this (painter_image_test) fail if a Qt update
// changes any of it.
QImage* painterImage(QPainter& painter);

// The pixels a painter draws into plainly, for writing them directly with the same result: a
// detached 32-bit image (RGB32, ARGB32 or premultiplied ARGB32) under the raster engine, no
// clip of the painter's own, SourceOver at full opacity, and `placed` (where the caller's
// origin lands) a translation only.
struct DirectPixels
{
    QImage* image = nullptr; // null where any of that does not hold
    QPoint offset;           // the caller's origin in the image
    QList<QRect> allowed;    // the parts of the image the painter may touch, none empty
};
DirectPixels directPixels(QPainter& painter, const QTransform& placed);

} // namespace loomvane::chart

/*
 * Decides whether a painter's pixels may be written directly and, if so, where. painterImage()
 * finds the image, then directPixels() checks the painter's state, the transform and the pixel
 * format, returning a null image if one does not fit. On success it gives the origin's offset and
 * the parts the system clip leaves open.
 */
#include "chart/pixels/painter_image.h"

#include "chart/geometry/inline_maths.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

namespace loomvane::chart {

QImage* painterImage(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        device->devType() != QInternal::Image)
        return nullptr;
    // The device type tested above is what makes this unchecked cast valid.
    return static_cast<QImage*>(device);
}

DirectPixels directPixels(QPainter& painter, const QTransform& placed)
{
    DirectPixels pixels;
    QImage* image = painterImage(painter);
    if (!image || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || placed.type() > QTransform::TxTranslate)
        return pixels;
    const QImage::Format format = image->format();
    // A shared image would be copied by writing to it, away from what the painter draws on.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        !image->isDetached())
        return pixels;
    pixels.offset = QPoint(int(roundToLong(placed.dx())), int(roundToLong(placed.dy())));
    const QRect whole = image->rect();
    const QRegion clip = painter.paintEngine()->systemClip();
    // An empty system clip means no limit, so the whole image is allowed.
    if (clip.isEmpty()) {
        pixels.allowed.append(whole);
    } else {
        for (const QRect& part : clip) {
            if (!(part & whole).isEmpty())
                pixels.allowed.append(part & whole);
        }
    }
    // A clip wholly outside the image leaves the list empty, yet the image is still set.
    pixels.image = image;
    return pixels;
}

} // namespace loomvane::chart

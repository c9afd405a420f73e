#include "chart/chart_layer.h"

#include "chart/device_pixels.h"

namespace loomvane::chart {

namespace {

// Beyond this many device pixels the base is drawn straight onto the target instead of kept.
constexpr qint64 MaxLayerPixels = qint64(16) << 20;

} // namespace

bool ChartLayer::fits(const Key& key) const
{
    return !image_.isNull() && key.scale == key_.scale && key.dpiX == key_.dpiX &&
           key.dpiY == key_.dpiY && key.colors == key_.colors && key.font == key_.font &&
           sameBase(key.geometry, key_.geometry);
}

void ChartLayer::paint(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                       const QFont& font, const PreparedTexts* prepared)
{
    const DevicePixels grid(painter);
    const QPaintDevice* device = painter.device();
    Key key{geometry,
            colors,
            font,
            grid.scale(),
            device ? device->logicalDpiX() : 0,
            device ? device->logicalDpiY() : 0};
    const QRect pixels = grid.rect(geometry.bounds);
    if (pixels.width() < 1 || pixels.height() < 1)
        return;
    if (qint64(pixels.width()) * pixels.height() > MaxLayerPixels) {
        clear();
        paintChartBase(painter, geometry, colors, font, prepared);
        return;
    }
    if (!fits(key)) {
        // The image's resolution is the target's, so fonts come out the same size in it.
        // Opaque, as the base covers every pixel: a window's backing store takes it as a plain
        // copy, and an image with alpha as one with every pixel opaque.
        // An image of the same size is drawn over again: the base covers every pixel, and a
        // new one would cost mapping and faulting in half a megabyte on every change of axis.
        QImage image = image_.size() == pixels.size() ? std::move(image_)
                                                      : QImage(pixels.size(), QImage::Format_RGB32);
        image_ = QImage();
        if (key.dpiX > 0 && key.dpiY > 0) {
            image.setDotsPerMeterX(qRound(key.dpiX / 0.0254));
            image.setDotsPerMeterY(qRound(key.dpiY / 0.0254));
        }
        if (image.isNull()) {
            // No memory for the image: draw the base straight onto the target.
            clear();
            paintChartBase(painter, geometry, colors, font, prepared);
            return;
        }
        image.setDevicePixelRatio(key.scale);
        QPainter layer(&image);
        paintChartBase(layer, geometry, colors, font, prepared);
        layer.end();
        image_ = std::move(image);
        key_ = std::move(key);
        ++redraws_;
    }
    painter.save();
    painter.setWorldTransform(grid.deviceSpace(), true);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image_.size())), image_,
                      QRectF(QPointF(0, 0), QSizeF(image_.size())));
    painter.restore();
}

} // namespace loomvane::chart

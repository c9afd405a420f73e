#include "chart/painting/kept_y_labels.h"

#include "chart/painting/chart_painter.h"
#include "chart/pixels/device_canvas.h"
#include "chart/pixels/device_pixels.h"

#include <QPainter>
#include <algorithm>

namespace loomvane::chart {

namespace {

// Beyond this many device pixels the labels are drawn straight onto the target instead of kept.
constexpr qint64 MaxImagePixels = qint64(16) << 20;

// The device pixels around the Y labels, with room for glyphs that reach out of their boxes.
QRect labelPixels(const DevicePixels& grid, const ChartGeometry& geometry)
{
    QRectF around;
    for (const YTick& tick : geometry.yTicks)
        around |= tick.rect;
    if (around.isEmpty())
        return {};
    const double margin = std::max(2.0, geometry.yTicks.front().rect.height() / 2);
    return grid.rect(around.adjusted(-margin, -margin, margin, margin).toAlignedRect()) &
           grid.rect(geometry.bounds);
}

} // namespace

bool KeptYLabels::fits(const Key& key) const
{
    return !image_.isNull() && key.resolution == key_.resolution && key.colors == key_.colors &&
           key.font == key_.font && sameBase(key.geometry, key_.geometry);
}

void KeptYLabels::paintBase(DeviceCanvas& canvas, const ChartGeometry& geometry,
                            const ChartColors& colors, const QFont& font,
                            const MeasuredTexts* measured)
{
    const DevicePixels& grid = canvas.grid();
    const QRect pixels = grid.rect(geometry.bounds);
    if (pixels.width() < 1 || pixels.height() < 1)
        return;
    paintChartBaseFills(canvas, geometry, colors);
    const QRect labels = labelPixels(grid, geometry);
    if (labels.isEmpty())
        return;
    const auto drawTexts = [&](QPainter& painter) {
        paintChartBaseTexts(painter, geometry, colors, font, measured);
    };
    if (qint64(labels.width()) * labels.height() > MaxImagePixels) {
        clear();
        canvas.drawBetween(drawTexts);
        return;
    }
    Key key{geometry, colors, font, TextResolution::of(canvas.device(), grid.scale())};
    if (!fits(key)) {
        // The image's resolution is the target's, so fonts come out the same size in it.
        // Opaque, as the base covers every pixel: a window's backing store takes it as a plain
        // copy, and an image with alpha as one with every pixel opaque.
        QImage image = image_.size() == labels.size() ? std::move(image_)
                                                      : QImage(labels.size(), QImage::Format_RGB32);
        image_ = QImage();
        if (image.isNull()) {
            // No memory for the image: draw the labels straight onto the target.
            clear();
            canvas.drawBetween(drawTexts);
            return;
        }
        const TextResolution& resolution = key.resolution;
        if (resolution.dpiX > 0 && resolution.dpiY > 0) {
            image.setDotsPerMeterX(qRound(resolution.dpiX / 0.0254));
            image.setDotsPerMeterY(qRound(resolution.dpiY / 0.0254));
        }
        image.setDevicePixelRatio(resolution.scale);
        // The whole base drawn with its origin a whole number of device pixels up and left,
        // so that the image holds exactly the base's pixels under and around the labels.
        QPainter onImage(&image);
        onImage.setWorldTransform(QTransform::fromTranslate(-labels.left() / resolution.scale,
                                                            -labels.top() / resolution.scale));
        paintChartBase(onImage, geometry, colors, font, measured);
        onImage.end();
        image_ = std::move(image);
        key_ = std::move(key);
    }
    canvas.blit(labels, image_);
}

} // namespace loomvane::chart

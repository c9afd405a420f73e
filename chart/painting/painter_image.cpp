/*
 * Gives the QImage a painter draws into by asking its paint engine for the device, or null unless
 * that is the raster engine on an image.
 */
#include "chart/painting/painter_image.h"

#include <QPaintEngine>

namespace loomvane::chart {

QImage* painterImage(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(device);
}

} // namespace loomvane::chart

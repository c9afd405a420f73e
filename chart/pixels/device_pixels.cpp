#include "chart/pixels/device_pixels.h"

#include "chart/geometry/inline_maths.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace loomvane::chart {

DevicePixels::DevicePixels(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    // Only an upright, evenly scaled painter has a grid to snap to; anything else draws as is.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 ||
        std::abs(device.m11() - device.m22()) > 1e-9)
        return;
    scale_ = device.m11();
    line_ = std::max(1, int(roundToLong(scale_)));
    // The painter's origin lands on a whole device pixel, so that what is drawn here and what is
    // drawn into an image blitted here fall on the same pixels.
    const QTransform origin =
        QTransform::fromTranslate(roundHalfAway(device.dx()), roundHalfAway(device.dy()));
    const QTransform back = device.inverted();
    deviceSpace_ = origin * back;
    logicalSpace_ = QTransform::fromScale(scale_, scale_) * origin * back;
}

int DevicePixels::at(double logical) const
{
    return int(roundToLong(logical * scale_));
}

QRect DevicePixels::rect(const QRectF& logical) const
{
    const int left = at(logical.left());
    const int top = at(logical.top());
    return QRect(left, top, at(logical.right()) - left, at(logical.bottom()) - top);
}

} // namespace loomvane::chart

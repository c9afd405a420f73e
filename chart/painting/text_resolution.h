#pragma once

#include <QPaintDevice>

namespace loomvane::chart {

// What the pixels of text drawn on a target depend on besides the font and the colours: the
// device pixel ratio it is drawn at and the resolution the target sizes fonts by.
struct TextResolution
{
    qreal scale = 0;
    int dpiX = 0;
    int dpiY = 0;

    static TextResolution of(const QPaintDevice* device, qreal scale)
    {
        return {scale, device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0};
    }
    bool operator==(const TextResolution&) const = default;
};

} // namespace loomvane::chart

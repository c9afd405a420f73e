#pragma once

#include "chart/geometry/chart_geometry.h"
#include "chart/model/chart_colors.h"
#include "chart/painting/text_resolution.h"

#include <QFont>
#include <QImage>

namespace loomvane::chart {

class DeviceCanvas;
class MeasuredTexts;

// The Y labels kept as an image of the base's device pixels around them (see paintChartBase),
// drawn again only when something it shows changes: the size, the plot, the Y ticks, the
// colours, the font, the pixel ratio or the resolution. Blitted on a whole-pixel origin, it
// gives the same pixels as drawing the base afresh. The base's fills are written at every paint
// (about what copying them from a kept image costs, without keeping half a megabyte).
class KeptYLabels
{
public:
    // Draws the base onto the canvas: its fills, and the labels' image blitted over them, drawn
    // again first when it no longer fits.
    void paintBase(DeviceCanvas& canvas, const ChartGeometry& geometry, const ChartColors& colors,
                   const QFont& font, const MeasuredTexts* measured);
    // Forgets the image, so the next paint draws the base again.
    void clear() { image_ = QImage(); }

private:
    struct Key
    {
        ChartGeometry geometry;
        ChartColors colors;
        QFont font;
        TextResolution resolution;
    };
    bool fits(const Key& key) const;

    QImage image_;
    Key key_;
};

} // namespace loomvane::chart

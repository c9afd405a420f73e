#pragma once

#include "chart/geometry/chart_geometry.h"
#include "chart/painting/chart_painter.h"
#include "chart/painting/device_canvas.h"
#include "chart/painting/text_resolution.h"
#include "chart/text/prepared_texts.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace loomvane::chart {

// The chart's base (see paintChartBase): its fills written at every paint (about what copying
// them from a kept image costs, without keeping half a megabyte), and its Y labels kept as an
// image of the base's device pixels around them, drawn again only when something it shows
// changes: the size, the plot, the Y ticks, the colours, the font, the pixel ratio or the
// resolution. Blitted on a whole-pixel origin, it gives the same pixels as drawing the base
// afresh.
class ChartLayer
{
public:
    // Draws the base onto the painter, the labels from the kept image when it still fits.
    void paint(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
               const QFont& font, const PreparedTexts* prepared);
    // The same onto a canvas, the labels' image blitted over its fills.
    void paint(DeviceCanvas& canvas, const ChartGeometry& geometry, const ChartColors& colors,
               const QFont& font, const PreparedTexts* prepared);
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

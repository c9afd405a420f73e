#pragma once

#include <QRect>

class QFont;
class QPainter;

namespace loomvane::chart {

class DeviceCanvas;
class KeptXLabels;
class MeasuredTexts;
struct ChartColors;
struct ChartGeometry;

// Draws a laid-out chart. The font must be the one whose metrics made the geometry. The Y
// labels are drawn from their layouts in `measured` (made there once) when it holds that
// font's texts, else as plain text; the X labels as plain text, or copied from kept pixels
// (below). It is the base and then the overlay, below.
void paintChart(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                const QFont& font, const MeasuredTexts* measured = nullptr);

// What changes only with the size, the colours, the font, the pixel ratio or the Y axis:
// background, frame, back wall, the horizontal grid, both axis lines, the Y ticks and labels.
// It is the fills and then the texts, below.
void paintChartBase(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                    const QFont& font, const MeasuredTexts* measured = nullptr);
void paintChartBaseFills(QPainter& painter, const ChartGeometry& geometry,
                         const ChartColors& colors);
void paintChartBaseFills(DeviceCanvas& canvas, const ChartGeometry& geometry,
                         const ChartColors& colors);
// The Y labels.
void paintChartBaseTexts(QPainter& painter, const ChartGeometry& geometry,
                         const ChartColors& colors, const QFont& font,
                         const MeasuredTexts* measured = nullptr);

// What changes from tick to tick, drawn over the base: the vertical grid, the bars, the X
// ticks and labels. The labels are copied from `kept` where it can give the same pixels.
// It is the fills and then the texts, below.
void paintChartOverlay(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                       const QFont& font, const MeasuredTexts* measured = nullptr,
                       KeptXLabels* kept = nullptr);
void paintChartOverlayFills(DeviceCanvas& canvas, const ChartGeometry& geometry,
                            const ChartColors& colors);
// The X labels.
void paintChartOverlayTexts(QPainter& painter, const ChartGeometry& geometry,
                            const ChartColors& colors, const QFont& font,
                            const MeasuredTexts* measured = nullptr, KeptXLabels* kept = nullptr);

// Whether two layouts have the same base, so a base drawn for one serves the other.
bool sameBase(const ChartGeometry& a, const ChartGeometry& b);

// The logical pixels the overlay may touch, with room for glyphs that reach out of their boxes
// and for rounding to device pixels: over the same base, a picture changes only there.
QRect overlayArea(const ChartGeometry& geometry);

} // namespace loomvane::chart

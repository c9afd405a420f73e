#pragma once

#include "chart/geometry/chart_geometry.h"
#include "chart/painting/device_canvas.h"
#include "chart/painting/kept_labels.h"
#include "chart/text/prepared_texts.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>

namespace loomvane::chart {

// The colours of everything but the bars.
struct ChartColors
{
    QColor background;
    QColor backWall;
    QColor frame;
    QColor grid;
    QColor axis;
    QColor text;
    QColor outline = Qt::black;

    // Follows the theme's document colours, so a dark theme stays readable.
    static ChartColors fromPalette(const QPalette& palette);

    bool operator==(const ChartColors&) const = default;
};

// Draws a laid-out chart. The font must be the one whose metrics made the geometry. Texts
// already prepared in that font are drawn from there, the others are laid out afresh.
// It is the base and then the overlay, below.
void paintChart(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                const QFont& font, const PreparedTexts* prepared = nullptr);

// What changes only with the size, the colours, the font, the pixel ratio or the Y axis:
// background, frame, back wall, the horizontal grid, both axis lines, the Y ticks and labels.
// It is the fills and then the texts, below.
void paintChartBase(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                    const QFont& font, const PreparedTexts* prepared = nullptr);
void paintChartBaseFills(QPainter& painter, const ChartGeometry& geometry,
                         const ChartColors& colors);
void paintChartBaseFills(DeviceCanvas& canvas, const ChartGeometry& geometry,
                         const ChartColors& colors);
// The Y labels.
void paintChartBaseTexts(QPainter& painter, const ChartGeometry& geometry,
                         const ChartColors& colors, const QFont& font,
                         const PreparedTexts* prepared = nullptr);

// What changes from tick to tick, drawn over the base: the vertical grid, the bars, the X
// ticks and labels. The labels are copied from `kept` where it can give the same pixels.
// It is the fills and then the texts, below.
void paintChartOverlay(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                       const QFont& font, const PreparedTexts* prepared = nullptr,
                       KeptLabels* kept = nullptr);
void paintChartOverlayFills(DeviceCanvas& canvas, const ChartGeometry& geometry,
                            const ChartColors& colors);
// The X labels.
void paintChartOverlayTexts(QPainter& painter, const ChartGeometry& geometry,
                            const ChartColors& colors, const QFont& font,
                            const PreparedTexts* prepared = nullptr, KeptLabels* kept = nullptr);

// Whether two layouts have the same base, so a base drawn for one serves the other.
bool sameBase(const ChartGeometry& a, const ChartGeometry& b);

// The logical pixels the overlay may touch, with room for glyphs that reach out of their boxes
// and for rounding to device pixels: over the same base, a picture changes only there.
QRect overlayArea(const ChartGeometry& geometry);

} // namespace loomvane::chart

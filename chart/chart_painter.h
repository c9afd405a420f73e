#pragma once

#include "chart_geometry.h"
#include "prepared_texts.h"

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
};

// Draws a laid-out chart. The font must be the one whose metrics made the geometry. Texts
// already prepared in that font are drawn from there, the others are laid out afresh.
void paintChart(QPainter& painter, const ChartGeometry& geometry, const ChartColors& colors,
                const QFont& font, const PreparedTexts* prepared = nullptr);

} // namespace loomvane::chart

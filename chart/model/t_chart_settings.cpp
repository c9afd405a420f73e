/*
 * Stores a chart's small settings and emits changed() only when a value really differs, after
 * storing it, so that a listener reads the new one.
 */
#include "chart/model/t_chart_settings.h"

namespace loomvane {

ChartPartVisibility::ChartPartVisibility(QObject* parent) : QObject(parent) {}

void ChartPartVisibility::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    emit changed();
}

TChartBrush::TChartBrush(const QColor& color, QObject* parent) : QObject(parent), color_(color) {}

void TChartBrush::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit changed();
}

} // namespace loomvane

#include "chart/model/t_chart_settings.h"

namespace loomvane {

TChartLegend::TChartLegend(QObject* parent) : QObject(parent) {}

void TChartLegend::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    emit changed();
}

TChartTitle::TChartTitle(QObject* parent) : QObject(parent) {}

void TChartTitle::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    emit changed();
}

} // namespace loomvane

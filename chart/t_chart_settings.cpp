/*
 * On/off settings that send changed() only when the value really switches, so setting the same
 * value again costs no repaint.
 */
#include "chart/t_chart_settings.h"

TChartLegend::TChartLegend(QObject* parent) : QObject(parent) {}

void TChartLegend::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed();
}

TChartTitle::TChartTitle(QObject* parent) : QObject(parent) {}

void TChartTitle::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed();
}

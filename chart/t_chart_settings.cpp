#include "t_chart_settings.h"

TChartLegend::TChartLegend(QObject* parent) : QObject(parent) {}

void TChartLegend::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed();
}

TChartTitle::TChartTitle(QObject* parent) : QObject(parent) {}

void TChartTitle::setText(const QStringList& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void TChartTitle::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed();
}

TView3DOptions::TView3DOptions(QObject* parent) : QObject(parent) {}

void TView3DOptions::setOrthogonal(bool orthogonal)
{
    if (orthogonal == m_orthogonal)
        return;
    m_orthogonal = orthogonal;
    emit changed();
}

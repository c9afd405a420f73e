/*
 * Stores a series' settings and sends changed() after a new value is stored; setting an equal
 * value does nothing. Nested groups are children of their owner and are deleted with it.
 */
#include "chart/t_series_settings.h"

TChartBrush::TChartBrush(const QColor& color, QObject* parent) : QObject(parent), m_color(color) {}

void TChartBrush::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

TMarksCallout::TMarksCallout(QObject* parent) : QObject(parent), m_brush(new TCalloutBrush(this)) {}

TSeriesMarks::TSeriesMarks(QObject* parent) : QObject(parent), m_callout(new TMarksCallout(this)) {}

void TSeriesMarks::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed();
}

TChartValueList::TChartValueList(const QString& name, TChartListOrder order, QObject* parent)
    : QObject(parent), m_name(name), m_order(order)
{
}

void TChartValueList::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void TChartValueList::setOrder(TChartListOrder order)
{
    if (order == m_order)
        return;
    // Stored before the signal, because the series reads order() while handling it to sort its
    // bars.
    m_order = order;
    emit changed();
}

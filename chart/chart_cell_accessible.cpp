#include "chart/chart_cell_accessible.h"

#include "chart/chart_accessible.h"
#include "chart/t_chart.h"

ChartCellAccessible::ChartCellAccessible(const ChartAccessible* table, Kind kind, quint64 barKey,
                                         int column, const QString& text)
    : m_table(table), m_kind(kind), m_barKey(barKey), m_column(column), m_text(text)
{
}

// A cell lives exactly as long as its bar: the table deletes it when the bar goes.
bool ChartCellAccessible::isValid() const
{
    return m_table->isValid();
}

QWindow* ChartCellAccessible::window() const
{
    return m_table->window();
}

QAccessibleInterface* ChartCellAccessible::parent() const
{
    return const_cast<ChartAccessible*>(m_table);
}

QAccessibleInterface* ChartCellAccessible::table() const
{
    return parent();
}

int ChartCellAccessible::rowIndex() const
{
    return m_kind == Cell ? m_table->rowOfBar(m_barKey) : -1;
}

QString ChartCellAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name)
        return {};
    switch (m_kind) {
    case Header:
        return ChartAccessible::columnTitle(m_column);
    case Cell:
        return m_text;
    case Notice:
        return m_table->noticeText();
    }
    return {};
}

QRect ChartCellAccessible::rect() const
{
    // Headers and the notice take no place of their own, so pointing at the chart finds cells.
    return m_kind == Cell ? m_table->cellRect(rowIndex(), m_column) : QRect();
}

QAccessible::Role ChartCellAccessible::role() const
{
    switch (m_kind) {
    case Header:
        return QAccessible::ColumnHeader;
    case Cell:
        return QAccessible::Cell;
    case Notice:
        return QAccessible::Notification;
    }
    return QAccessible::NoRole;
}

QAccessible::State ChartCellAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    const QAccessible::State chart = m_table->state();
    state.invisible = chart.invisible || (m_kind == Notice && m_table->noticeText().isEmpty());
    state.offscreen = chart.offscreen;
    return state;
}

void* ChartCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface && m_kind == Cell)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

QList<QAccessibleInterface*> ChartCellAccessible::columnHeaderCells() const
{
    return {m_table->headerCell(m_column)};
}

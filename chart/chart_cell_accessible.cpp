/*
 * Answers Qt's accessibility queries for one part of the chart's table: a column header, a bar's
 * cell or the notice. The part stores its kind, bar key, column and text, and asks the table for
 * whatever can change, such as its row, place, state and the notice text.
 */
#include "chart/chart_cell_accessible.h"

#include "chart/chart_accessible.h"
#include "chart/t_chart.h"

namespace loomvane {

// The table is not owned; it must outlive the part and deletes it.
ChartCellAccessible::ChartCellAccessible(const ChartAccessible* table, Kind kind, quint64 barKey,
                                         int column, const QString& text)
    : table_(table), kind_(kind), barKey_(barKey), column_(column), text_(text)
{
}

// A cell lives exactly as long as its bar: the table deletes it when the bar goes.
bool ChartCellAccessible::isValid() const
{
    return table_->isValid();
}

QWindow* ChartCellAccessible::window() const
{
    return table_->window();
}

QAccessibleInterface* ChartCellAccessible::parent() const
{
    return const_cast<ChartAccessible*>(table_);
}

QAccessibleInterface* ChartCellAccessible::table() const
{
    return parent();
}

int ChartCellAccessible::rowIndex() const
{
    // A bar put in ahead of this one moves it from row 4 to row 5, so the row is worked out from
    // the key and not stored.
    return kind_ == Cell ? table_->rowOfBar(barKey_) : -1;
}

QString ChartCellAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name)
        return {};
    switch (kind_) {
    case Header:
        return ChartAccessible::columnTitle(column_);
    case Cell:
        return text_;
    case Notice:
        return table_->noticeText();
    }
    return {};
}

// A cell whose bar has gone passes row -1, for which the table answers with the whole chart's
// rectangle.
QRect ChartCellAccessible::rect() const
{
    // Headers and the notice take no place of their own, so pointing at the chart finds cells.
    return kind_ == Cell ? table_->cellRect(rowIndex(), column_) : QRect();
}

QAccessible::Role ChartCellAccessible::role() const
{
    switch (kind_) {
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
    const QAccessible::State chart = table_->state();
    // A notice with nothing to tell counts as invisible even while the chart is shown.
    state.invisible = chart.invisible || (kind_ == Notice && table_->noticeText().isEmpty());
    state.offscreen = chart.offscreen;
    return state;
}

void* ChartCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Headers and the notice get null, so they are not taken for cells with a row.
    if (type == QAccessible::TableCellInterface && kind_ == Cell)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

QList<QAccessibleInterface*> ChartCellAccessible::columnHeaderCells() const
{
    return {table_->headerCell(column_)};
}

} // namespace loomvane

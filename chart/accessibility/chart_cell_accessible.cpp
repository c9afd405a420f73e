/*
 * Gives each part of the chart's table its place, text, role and state. The free functions work
 * out places in the chart's own pixels from its geometry, and screenPlace turns such a place into
 * whole screen pixels. A cell object keeps little more than its bar key, column and text, and asks
 * its table for the rest, so its answers follow the chart as it changes.
 */
#include "chart/accessibility/chart_cell_accessible.h"

#include "chart/accessibility/chart_accessible.h"
#include "chart/t_chart.h"

namespace loomvane {

QRectF cellPlace(const loomvane::chart::ChartGeometry& geometry, int row, int column)
{
    // Both lists are indexed by row below, so the row must lie within each of them.
    if (row < 0 || row >= geometry.bars.size() || row >= geometry.xLabels.size())
        return {};
    const QRectF bar = geometry.bars[row].rect;
    const loomvane::chart::XLabel& label = geometry.xLabels[row];
    switch (column) {
    case 0: {
        const double axis = geometry.plot.bottom();
        // With the axis at 200 and the label's top at 206 the strip is 6 high; the minimum of 1
        // keeps it from being empty when they meet.
        return {bar.left(), axis, bar.width(), qMax(1.0, label.rect.top() - axis)};
    }
    case 1:
        // Within the bar's column even where the drawn label is wider, so that times never
        // overlap and a review by places reads them left to right.
        return {bar.left(), label.rect.top(), bar.width(), label.rect.height()};
    case 2:
        if (bar.height() >= 1)
            return bar;
        // A bar lower than one pixel, such as one of value 0, takes the last pixel row above the
        // axis: 199 to 200 for a plot that ends at 200.
        return {bar.left(), geometry.plot.bottom() - 1, bar.width(), 1};
    default:
        return {};
    }
}

QRect screenPlace(const QRectF& place, QPoint origin)
{
    const QRectF on = place.translated(origin);
    const int left = qRound(on.left());
    const int top = qRound(on.top());
    // The size comes from the rounded edges, not from a rounded width. A place from 10.4 to 15.6
    // becomes left 10, width 6, and its neighbour from 15.6 starts at 16; rounding the width 5.2
    // would leave a gap.
    const int width = qMax(1, qRound(on.right()) - left);
    const int height = qMax(1, qRound(on.bottom()) - top);
    return {left, top, width, height};
}

QRectF headerPlace(const loomvane::chart::ChartGeometry& geometry, int column)
{
    if (column < 0 || column >= ChartAccessible::ColumnCount)
        return {};
    const QRectF plot = geometry.plot;
    const double width = plot.width() / ChartAccessible::ColumnCount;
    const double top = geometry.bounds.top();
    return {plot.left() + column * width, top, width, qMax(1.0, plot.top() - top)};
}

// The table is kept as a plain pointer that the methods use unchecked, so it must outlive the
// cell.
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
    // Looked up by key on each call, because rows shift: a bar in row 4 is in row 5 once another
    // is inserted at 0.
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

QRect ChartCellAccessible::rect() const
{
    switch (kind_) {
    case Header: {
        const TChart& chart = table_->chart();
        const QRectF local = headerPlace(chart.currentGeometry(), column_);
        return screenPlace(local, chart.mapToGlobal(QPoint()));
    }
    case Cell:
        return table_->cellRect(rowIndex(), column_);
    case Notice:
        break;
    }
    return {};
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
    // The notice has something to show only while the table holds a text for it.
    state.invisible = chart.invisible || (kind_ == Notice && table_->noticeText().isEmpty());
    state.offscreen = chart.offscreen;
    return state;
}

void* ChartCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Headers and the notice share this class but are not offered as table cells. The cast
    // matters: the caller gets a void pointer, which must already point at the second base class's
    // part of the object.
    if (type == QAccessible::TableCellInterface && kind_ == Cell)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

QList<QAccessibleInterface*> ChartCellAccessible::columnHeaderCells() const
{
    return {table_->headerCell(column_)};
}

} // namespace loomvane

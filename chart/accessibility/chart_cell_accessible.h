#pragma once

#include "chart/geometry/chart_geometry.h"

#include <QAccessibleInterface>
#include <QRectF>
#include <QString>
#include <QtGlobal>

namespace loomvane {

class ChartAccessible;

// Where a cell of the bar in that row is drawn, in the chart's pixels, so that a screen reader's
// review finds each part apart and in order: the value on the bar (at least a pixel high at the
// axis), the number on the strip under the bar between the axis and the labels, the time on the
// label row; the number and the time within the bar's column, whatever the width of the drawn
// label. Empty for a row the geometry does not have.
QRectF cellPlace(const loomvane::chart::ChartGeometry& geometry, int row, int column);
// A column header's place: its third of the strip above the plot.
QRectF headerPlace(const loomvane::chart::ChartGeometry& geometry, int column);
// A place on the screen: the rectangle's edges rounded to whole pixels, at least one pixel
// across, so places that touch do not overlap.
QRect screenPlace(const QRectF& place, QPoint origin);

// One part of the chart's table as assistive technology sees it: a column header, a cell of
// one bar's row, or the notice that tells of the newest bar. A cell follows its bar, not its
// place, so its text never changes and it goes when the bar goes. The notice takes no place.
class ChartCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    enum Kind { Header, Cell, Notice };

    // A cell's text is its bar's, fixed when it is made: a bar never changes in place.
    ChartCellAccessible(const ChartAccessible* table, Kind kind, quint64 barKey, int column,
                        const QString& text = {});

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    Kind kind() const { return kind_; }
    quint64 barKey() const { return barKey_; }

private:
    const ChartAccessible* table_;
    Kind kind_;
    quint64 barKey_;
    int column_;
    QString text_;
};

} // namespace loomvane

#pragma once

#include "chart/accessibility/chart_announcer.h"
#include "chart/model/bars_change.h"
#include "chart/model/chart_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace loomvane {

class TChart;

// What assistive technology hears of a chart: a fixed name, a summary of the bars and the
// axes (the latest value and the ranges among them), and a read-only table with one row per bar of
// the first series (running number, date-time label, value) under three column headers. The table
// follows every bar; what is spoken of them is paced (chart_announcer.h) and said, wherever the
// focus is in the window, from Qt 6.8 by its announcement event, before that by a last child, a
// notice, shown afresh for each announcement. It offers no value or action interface: a value
// interface would make it a control that screen readers offer Increase and Decrease on, which a
// chart cannot honour.
class ChartAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    static constexpr int ColumnCount = 3;
    static constexpr int NoticeCount = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? 0 : 1;

    explicit ChartAccessible(TChart* chart);
    ~ChartAccessible() override;

    QString text(QAccessible::Text kind) const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Table: the bars are the rows; nothing can be selected.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int rowCount() const override;
    int columnCount() const override { return ColumnCount; }
    QString columnDescription(int column) const override { return columnTitle(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Keeps the rows in step with the bars and sends the events that tell of the change; the
    // chart's barsEdited calls it while a bridge listens.
    void barsChanged(const loomvane::chart::BarsChange& change);

private:
    // What the cells read of their table.
    friend class ChartCellAccessible;
    static QString columnTitle(int column);
    QString cellText(int row, int column) const;
    QRect cellRect(int row, int column) const;
    int rowOfBar(quint64 barKey) const;
    QAccessibleInterface* headerCell(int column) const;
    QString noticeText() const { return notice_; }
    // Speaks the text politely, by the means this Qt has.
    void say(const QString& text);
    bool windowActive() const;
    const TChart& chart() const;

    const QList<loomvane::chart::Bar>* bars() const;
    // The latest bar's value; none without bars.
    QVariant latestValue() const;
    QAccessibleInterface* noticeCell() const;
    // Gives every bar a fresh key when the rows no longer match the bars.
    void syncRows() const;
    // Whether the bars now are the matched ones with just that change made.
    bool follows(const loomvane::chart::BarsChange& change,
                 const QList<loomvane::chart::Bar>& now) const;
    void dropCells(quint64 barKey, bool announce) const;
    // Qt drops the event when no bridge is active.
    static void send(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }
    static void send(QAccessibleEvent&& event) { send(event); }

    mutable QList<quint64> barKeys_; // one per bar, in the bars' order
    // The bars as the rows were last matched to them. Holding them makes the series copy its
    // bars on its next change, so a change this interface did not hear of is still seen.
    mutable QList<loomvane::chart::Bar> matched_;
    mutable quint64 nextKey_ = 1;
    mutable QHash<quint64, std::array<QAccessible::Id, ColumnCount>> cells_;
    mutable std::array<QAccessible::Id, ColumnCount> headers_{};
    mutable QAccessible::Id noticeId_ = 0;
    QString notice_;
    ChartAnnouncer announcer_;
    QMetaObject::Connection edits_;
};

// What is spoken of a new bar, value first and short enough to say in about a second:
// "417, bar 21, 09:05:21" (the label's last part, its time; at most 32 characters).
QString announceBar(const loomvane::chart::Bar& bar);

// "No bars." or "20 bars; the latest is 417 at 2011.03.07 09:05:02." followed by the axes'
// ranges (from the first series).
QString describeChart(const TChart& chart);

// Lets Qt's accessibility find ChartAccessible for every TChart; safe to call repeatedly. The
// chart classes' registration calls it.
void installChartAccessibility();

} // namespace loomvane

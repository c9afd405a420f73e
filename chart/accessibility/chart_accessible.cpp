/*
 * Presents the chart to assistive technology as a table with a header per column and a row per bar
 * of the first series. Child interfaces are made when first asked for, registered with
 * QAccessible, and remembered by id until the destructor deletes them. Cells are filed under their
 * bar's key instead of their row, so syncRows() has to run before a row is turned into a key or
 * back. Texts and values are read from the chart at each query, while edits to the bars arrive
 * through a signal and are passed on only while accessibility is active.
 */
#include "chart/accessibility/chart_accessible.h"

#include "chart/accessibility/chart_cell_accessible.h"
#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"

#include <QCoreApplication>
#include <algorithm>

namespace loomvane {

using loomvane::chart::Bar;
using loomvane::chart::BarsChange;

namespace {

constexpr int HeaderCount = ChartAccessible::ColumnCount;

// Qt asks the installed factories in turn, so null for anything but the chart leaves the object to
// the others. The class name is what makes the cast to TChart valid.
QAccessibleInterface* chartFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("loomvane::TChart") && object && object->isWidgetType())
        return new ChartAccessible(static_cast<TChart*>(object));
    return nullptr;
}

// Running numbers are whole in practice; 'g' with 15 digits keeps large ones unrounded.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

QAccessibleInterface* interfaceOf(QAccessible::Id id)
{
    // An id of 0 marks a part that has not been registered yet.
    return id ? QAccessible::accessibleInterface(id) : nullptr;
}

} // namespace

ChartAccessible::ChartAccessible(TChart* chart)
    : QAccessibleWidget(chart, QAccessible::Chart),
      announcer_([this](const QString& text) { say(text); })
{
    syncRows();
    // With no bridge listening nothing is sent; the rows are matched again when next asked for.
    edits_ = QObject::connect(chart, &TChart::barsEdited, chart, [this](const BarsChange& change) {
        if (QAccessible::isActive())
            barsChanged(change);
    });
}

ChartAccessible::~ChartAccessible()
{
    // The connected lambda holds `this`, and the chart can outlive this interface, so the
    // connection has to go.
    QObject::disconnect(edits_);
    // Registered interfaces belong to QAccessible; deleting them by id both unregisters and frees
    // them. Ids still 0 were never asked for.
    for (const auto& ids : std::as_const(cells_))
        for (QAccessible::Id id : ids)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : headers_)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    if (noticeId_)
        QAccessible::deleteAccessibleInterface(noticeId_);
}

const TChart& ChartAccessible::chart() const
{
    return *static_cast<const TChart*>(widget());
}

const QList<Bar>* ChartAccessible::bars() const
{
    // value(0) gives null when the chart has no series, and callers treat that as no rows. The
    // returned pointer leads into the series itself, so it must not be kept.
    const TBarSeries* drawn = chart().seriesList().value(0);
    return drawn ? &drawn->bars() : nullptr;
}

QString ChartAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return QCoreApplication::translate("ChartAccessible", "Bar chart");
    case QAccessible::Description:
        return describeChart(chart());
    case QAccessible::Value: {
        const QVariant value = latestValue();
        return value.isValid() ? numberText(value.toDouble()) : QString();
    }
    default:
        return QAccessibleWidget::text(kind);
    }
}

// The nearest ancestor that counts the chart among its children, so containers that hide
// themselves from the tree are passed over.
QAccessibleInterface* ChartAccessible::parent() const
{
    for (QWidget* up = widget()->parentWidget(); up; up = up->parentWidget()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(up);
        if (face && face->indexOfChild(this) >= 0)
            return face;
        // The window is the last candidate, since a parent beyond it belongs to another window.
        if (up->isWindow())
            break;
    }
    return QAccessibleWidget::parent();
}

int ChartAccessible::rowCount() const
{
    const QList<Bar>* rows = bars();
    return rows ? int(rows->size()) : 0;
}

int ChartAccessible::childCount() const
{
    // Child indexes run headers first, then cells row by row, then the notice if there is one.
    // With three columns and two bars, 0 to 2 are headers, 3 to 8 are cells, and a notice would be
    // 9.
    return HeaderCount + rowCount() * ColumnCount + NoticeCount;
}

QAccessibleInterface* ChartAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (index < HeaderCount)
        return headerCell(index);
    // Tested before the division below, which would otherwise take the notice for column 0 of a
    // row past the last bar.
    if (NoticeCount && index == childCount() - 1)
        return noticeCell();
    // With three columns, index 7 gives cell 4, which is row 1, column 1; indexOfChild() turns it
    // back as 3 + 1 * 3 + 1 = 7.
    const int cell = index - HeaderCount;
    return cellAt(cell / ColumnCount, cell % ColumnCount);
}

int ChartAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only our own parts carry no object; anything else is not a child.
    if (!child || child->object() || child->parent() != this)
        return -1;
    const auto* part = static_cast<const ChartCellAccessible*>(child);
    switch (part->kind()) {
    case ChartCellAccessible::Header:
        return part->columnIndex();
    case ChartCellAccessible::Notice:
        return NoticeCount ? childCount() - 1 : -1;
    case ChartCellAccessible::Cell: {
        const int row = rowOfBar(part->barKey());
        // A cell can outlast its bar; once the key has no row, the cell no longer counts as a
        // child.
        return row < 0 ? -1 : HeaderCount + row * ColumnCount + part->columnIndex();
    }
    }
    return -1;
}

void* ChartAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The table base has its own address within this object, so the cast must come before the
    // pointer turns into void*.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    // Read-only: no value to set and nothing to do (the widget's own would offer focus).
    if (type == QAccessible::ValueInterface || type == QAccessible::ActionInterface)
        return nullptr;
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* ChartAccessible::cellAt(int row, int column) const
{
    syncRows();
    if (row < 0 || row >= barKeys_.size() || column < 0 || column >= ColumnCount)
        return nullptr;
    const quint64 key = barKeys_[row];
    // Looked up by key, so a bar that moves from row 5 to row 4 keeps the interface a client may
    // already hold.
    auto& ids = cells_[key];
    if (!ids[column])
        ids[column] = QAccessible::registerAccessibleInterface(new ChartCellAccessible(
            this, ChartCellAccessible::Cell, key, column, cellText(row, column)));
    return interfaceOf(ids[column]);
}

QAccessibleInterface* ChartAccessible::headerCell(int column) const
{
    if (column < 0 || column >= ColumnCount)
        return nullptr;
    if (!headers_[column])
        headers_[column] = QAccessible::registerAccessibleInterface(
            new ChartCellAccessible(this, ChartCellAccessible::Header, 0, column));
    return interfaceOf(headers_[column]);
}

QAccessibleInterface* ChartAccessible::noticeCell() const
{
    if (!noticeId_)
        noticeId_ = QAccessible::registerAccessibleInterface(
            new ChartCellAccessible(this, ChartCellAccessible::Notice, 0, 0));
    return interfaceOf(noticeId_);
}

QString ChartAccessible::columnTitle(int column)
{
    switch (column) {
    case 0:
        return QCoreApplication::translate("ChartAccessible", "Number");
    case 1:
        return QCoreApplication::translate("ChartAccessible", "Time");
    case 2:
        return QCoreApplication::translate("ChartAccessible", "Value");
    default:
        return {};
    }
}

QString ChartAccessible::cellText(int row, int column) const
{
    const QList<Bar>* rows = bars();
    if (!rows || row < 0 || row >= rows->size())
        return {};
    const Bar& bar = (*rows)[row];
    switch (column) {
    case 0:
        return numberText(bar.x);
    case 1:
        return bar.label;
    case 2:
        return numberText(bar.y);
    default:
        return {};
    }
}

QRect ChartAccessible::cellRect(int row, int column) const
{
    // The geometry's bars are the rows (see cellPlace).
    const QRectF local = cellPlace(chart().currentGeometry(), row, column);
    // A cell with no area of its own reports the whole chart's rectangle instead of an empty one.
    if (local.isEmpty())
        return rect();
    return screenPlace(local, widget()->mapToGlobal(QPoint()));
}

int ChartAccessible::rowOfBar(quint64 barKey) const
{
    syncRows();
    return int(barKeys_.indexOf(barKey));
}

QVariant ChartAccessible::latestValue() const
{
    const QList<Bar>* rows = bars();
    if (!rows || rows->isEmpty())
        return {};
    // The latest bar is the last in the list, not the one with the greatest x. Without bars the
    // QVariant stays invalid, which text() turns into an empty value.
    return rows->back().y;
}

QString announceBar(const Bar& bar)
{
    constexpr int Longest = 32;
    const QString value = numberText(bar.y);
    const QString number = numberText(bar.x);
    // Keeps what follows the label's last space: "2011.03.07 09:05:02" gives "09:05:02", and a
    // label without spaces stays whole.
    const QString time = bar.label.section(QLatin1Char(' '), -1);
    QString text =
        QCoreApplication::translate("ChartAccessible", "%1, bar %2, %3").arg(value, number, time);
    // The time is the first thing given up. In the untranslated wording, "57, bar 12, 09:05:02"
    // has 20 characters and stays; a 15-digit value with a 7-digit number would make 38, so it
    // drops to 28 without the time.
    if (text.size() > Longest)
        text = QCoreApplication::translate("ChartAccessible", "%1, bar %2").arg(value, number);
    // Two 15-digit numbers still make 36 characters, so the cut is needed to hold the limit.
    return text.left(Longest);
}

QString describeChart(const TChart& chart)
{
    const TBarSeries* drawn = chart.seriesList().value(0);
    if (!drawn || drawn->count() == 0)
        return QCoreApplication::translate("ChartAccessible", "No bars.");
    const auto& bars = drawn->bars();
    const auto& latest = bars.back();
    const QString count =
        bars.size() == 1
            ? QCoreApplication::translate("ChartAccessible", "1 bar")
            : QCoreApplication::translate("ChartAccessible", "%1 bars").arg(bars.size());
    // Bars need not be in order of x, so the ends are searched for, and each end's label comes
    // from the same bar as its number. The early return above ensures there is an element to
    // dereference.
    const auto [first, last] = std::minmax_element(
        bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
    const loomvane::chart::ChartGeometry geometry = chart.currentGeometry();
    const loomvane::chart::AxisRange values = geometry.yRange;
    // One arg() call fills all nine places in a single pass, so a label that happens to contain
    // "%1" is not taken for a marker.
    QString text =
        QCoreApplication::translate("ChartAccessible",
                                    "%1; the latest is %2 at %3. Across: bars %4 to %5, %6 to %7. "
                                    "Up: values %8 to %9.")
            .arg(count, numberText(latest.y), latest.label, numberText(first->x),
                 numberText(last->x), first->label, last->label, numberText(values.min),
                 numberText(values.max));
    // The value axis' marks are drawn, not exposed one by one: their step and ends are told.
    if (geometry.yStep > 0 && !geometry.yTicks.isEmpty())
        text += QLatin1Char(' ') +
                QCoreApplication::translate("ChartAccessible", "The value axis is marked every "
                                                               "%1, from %2 to %3.")
                    .arg(numberText(geometry.yStep), numberText(geometry.yTicks.front().value),
                         numberText(geometry.yTicks.back().value));
    return text;
}

void installChartAccessibility()
{
    // The static's initialiser runs once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(chartFactory);
        return true;
    }();
    (void)installed;
}

} // namespace loomvane

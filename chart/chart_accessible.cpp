/*
 * Presents a chart to Qt's accessibility as a table of its first series: column headers, then one
 * row of cells for each bar, then a notice about the bar that arrived. Rows are known by keys, not
 * positions: m_barKeys runs parallel to m_matched, the bar list last seen, and m_cells holds the
 * ids of cells made so far under those keys. Queries by row or key go through syncRows first,
 * which gives out new keys if the bars have changed unannounced. Announced changes come through
 * announceBarsChanged to barsChanged, which keeps the keys of untouched bars and sends the events.
 * The factory has to be installed before a chart's interface is first asked for, because Qt keeps
 * the interface it made.
 */
#include "chart_accessible.h"

#include "chart_cell_accessible.h"
#include "t_bar_series.h"
#include "t_chart.h"

#include <algorithm>

using loomvane::chart::Bar;
using loomvane::chart::BarsChange;

namespace {

constexpr int HeaderCount = ChartAccessible::ColumnCount;

// Qt tries the class names up the inheritance chain, so a class derived from TChart is matched
// too. A null result lets Qt go on looking elsewhere.
QAccessibleInterface* chartFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TChart") && object && object->isWidgetType())
        return new ChartAccessible(static_cast<TChart*>(object));
    return nullptr;
}

// Running numbers are whole in practice; 'g' with 15 digits keeps large ones unrounded.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

QString barText(const Bar& bar)
{
    // The three texts are put in by one arg call, so a label that itself contains "%1" is left as
    // it is.
    return QStringLiteral("Bar %1: %2 at %3.").arg(numberText(bar.x), numberText(bar.y), bar.label);
}

// Id 0 stands for a part that has not been made yet.
QAccessibleInterface* interfaceOf(QAccessible::Id id)
{
    return id ? QAccessible::accessibleInterface(id) : nullptr;
}

} // namespace

ChartAccessible::ChartAccessible(TChart* chart) : QAccessibleWidget(chart, QAccessible::Chart)
{
    // Bars already in the chart get their keys now, so that the next change has a list to be
    // compared with.
    syncRows();
}

// The parts hold a plain pointer to this table, so they must go before it does. Deleting by id
// also takes them out of Qt's registry.
ChartAccessible::~ChartAccessible()
{
    for (const auto& ids : std::as_const(m_cells))
        for (QAccessible::Id id : ids)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : m_headers)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    if (m_noticeId)
        QAccessible::deleteAccessibleInterface(m_noticeId);
}

const TChart& ChartAccessible::chart() const
{
    return *static_cast<const TChart*>(widget());
}

const QList<Bar>* ChartAccessible::bars() const
{
    const QList<TBarSeries*> series = chart().seriesList();
    // Only the first series feeds the table. Null means no series, which callers treat as no rows.
    return series.isEmpty() ? nullptr : &series.front()->bars();
}

QString ChartAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return QStringLiteral("Bar chart");
    case QAccessible::Description:
        return describeChart(chart());
    case QAccessible::Value: {
        const QVariant value = currentValue();
        // An invalid QVariant would convert to 0, so an empty chart gives an empty text instead.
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
        // The window itself has been asked by now; going on would lead into the window that owns
        // it.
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
    // With three columns and 2 bars this is 3 + 6 + 1 = 10: headers at 0 to 2, cells at 3 to 8,
    // the notice at 9.
    return HeaderCount + rowCount() * ColumnCount + 1;
}

QAccessibleInterface* ChartAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (index < HeaderCount)
        return headerCell(index);
    if (index == childCount() - 1)
        return noticeCell();
    // Index 7 in a table of three columns is cell 4, so row 1, column 1. indexOfChild does the
    // reverse and must change together with this.
    const int cell = index - HeaderCount;
    return cellAt(cell / ColumnCount, cell % ColumnCount);
}

int ChartAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only our own parts carry no object; anything else is not a child.
    if (!child || child->object() || child->parent() != this)
        return -1;
    // The cast relies on the test above: a child without an object whose parent is this table is
    // one of the parts made here.
    const auto* part = static_cast<const ChartCellAccessible*>(child);
    switch (part->kind()) {
    case ChartCellAccessible::Header:
        return part->columnIndex();
    case ChartCellAccessible::Notice:
        return childCount() - 1;
    case ChartCellAccessible::Cell: {
        const int row = rowOfBar(part->barKey());
        // A bar that is gone has no row, and without this test its cell would be given the index
        // of a header.
        return row < 0 ? -1 : HeaderCount + row * ColumnCount + part->columnIndex();
    }
    }
    return -1;
}

void* ChartAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* ChartAccessible::cellAt(int row, int column) const
{
    // Must come before m_barKeys is read, as the keys may still belong to an earlier list of bars.
    syncRows();
    if (row < 0 || row >= m_barKeys.size() || column < 0 || column >= ColumnCount)
        return nullptr;
    const quint64 key = m_barKeys[row];
    // Makes an entry of zero ids for a row not asked for before. The reference points into
    // m_cells, so nothing may change m_cells until the id is stored.
    auto& ids = m_cells[key];
    // Cells are made when first asked for and then found again by id, so a bar's cell stays the
    // same object when its row number shifts.
    if (!ids[column])
        ids[column] = QAccessible::registerAccessibleInterface(new ChartCellAccessible(
            this, ChartCellAccessible::Cell, key, column, cellText(row, column)));
    return interfaceOf(ids[column]);
}

QAccessibleInterface* ChartAccessible::headerCell(int column) const
{
    if (column < 0 || column >= ColumnCount)
        return nullptr;
    if (!m_headers[column])
        m_headers[column] = QAccessible::registerAccessibleInterface(
            new ChartCellAccessible(this, ChartCellAccessible::Header, 0, column));
    return interfaceOf(m_headers[column]);
}

QAccessibleInterface* ChartAccessible::noticeCell() const
{
    if (!m_noticeId)
        m_noticeId = QAccessible::registerAccessibleInterface(
            new ChartCellAccessible(this, ChartCellAccessible::Notice, 0, 0));
    return interfaceOf(m_noticeId);
}

QString ChartAccessible::columnTitle(int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("Number");
    case 1:
        return QStringLiteral("Time");
    case 2:
        return QStringLiteral("Value");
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
    // With one series the geometry's bars are the rows; the time cell is its axis label.
    if (chart().seriesList().size() != 1 || row < 0)
        return rect();
    const loomvane::chart::ChartGeometry geometry = chart().currentGeometry();
    QRectF local;
    // The number and value cells share the bar's rectangle, and so does the time cell if the row
    // has no label.
    if (column == 1 && row < geometry.xLabels.size())
        local = geometry.xLabels[row].rect;
    else if (row < geometry.bars.size())
        local = geometry.bars[row].rect;
    else
        return rect();
    return QRect(widget()->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

int ChartAccessible::rowOfBar(quint64 barKey) const
{
    syncRows();
    // A search through all keys, giving -1 once the bar has gone.
    return int(m_barKeys.indexOf(barKey));
}

QVariant ChartAccessible::currentValue() const
{
    const QList<Bar>* rows = bars();
    if (!rows || rows->isEmpty())
        return {};
    return rows->back().y;
}

QVariant ChartAccessible::maximumValue() const
{
    if (rowCount() == 0)
        return {};
    // The top of the value axis, which need not be the height of the tallest bar.
    return chart().currentGeometry().yRange.max;
}

QVariant ChartAccessible::minimumValue() const
{
    if (rowCount() == 0)
        return {};
    return chart().currentGeometry().yRange.min;
}

void ChartAccessible::syncRows() const
{
    const QList<Bar>* rows = bars();
    const QList<Bar> now = rows ? *rows : QList<Bar>();
    // Comparing storage is enough to notice an edit: m_matched holds a share of the list, so a
    // change to the series' own list has to move to fresh storage first. No bars need comparing on
    // the common path.
    if (m_matched.isSharedWith(now) && m_barKeys.size() == now.size())
        return;
    const QList<quint64> old = std::exchange(m_barKeys, {});
    // Dropped without events, since this also runs in the middle of queries. Keys are counted up
    // and not reused, so an old key cannot find a new bar.
    for (quint64 key : old)
        dropCells(key, false);
    m_barKeys.reserve(now.size());
    for (qsizetype i = 0; i < now.size(); ++i)
        m_barKeys.append(m_nextKey++);
    m_matched = now;
}

// Tells whether this one change alone leads from m_matched to the present bars. It fails if other
// edits came between, or if a query has already synced the rows; barsChanged then reports a reset.
bool ChartAccessible::follows(const BarsChange& change, const QList<Bar>& now) const
{
    const QList<Bar>& was = m_matched;
    if (m_barKeys.size() != was.size() || change.index < 0)
        return false;
    const auto sameRun = [](const QList<Bar>& a, qsizetype from, const QList<Bar>& b, qsizetype at,
                            qsizetype length) {
        // This form of std::equal does not check the end of the second list, so the size and index
        // tests must stand before it.
        return std::equal(a.begin() + from, a.begin() + from + length, b.begin() + at);
    };
    const qsizetype i = change.index;
    switch (change.kind) {
    case BarsChange::Inserted:
        // For a, b, c becoming a, x, b, c with index 1, a is compared with a, then b, c with the
        // bars from index 2 on.
        return now.size() == was.size() + 1 && i < now.size() && sameRun(was, 0, now, 0, i) &&
               sameRun(was, i, now, i + 1, was.size() - i);
    case BarsChange::Removed:
        return was.size() == now.size() + 1 && i < was.size() && sameRun(now, 0, was, 0, i) &&
               sameRun(now, i, was, i + 1, now.size() - i);
    case BarsChange::Reset:
        return false;
    }
    return false;
}

void ChartAccessible::dropCells(quint64 barKey, bool announce) const
{
    const auto found = m_cells.constFind(barKey);
    if (found == m_cells.constEnd())
        return;
    // The ids are copied and the entry erased before any event goes out, because a listener may
    // call back and change m_cells.
    const auto ids = *found;
    m_cells.erase(found);
    for (QAccessible::Id id : ids) {
        if (!id)
            continue;
        // Sent while the cell still exists, so that the listener can be handed it.
        if (QAccessibleInterface* cell = interfaceOf(id); cell && announce)
            send(QAccessibleEvent(cell, QAccessible::ObjectDestroyed));
        QAccessible::deleteAccessibleInterface(id);
    }
}

void ChartAccessible::barsChanged(const BarsChange& change)
{
    const QList<Bar>* rows = bars();
    const QList<Bar> now = rows ? *rows : QList<Bar>();
    const int count = int(now.size());
    // The newest bar is remembered by key, and an invalid QVariant stands for no bars, which
    // differs from any key.
    const QVariant latestBefore = m_barKeys.isEmpty() ? QVariant() : QVariant(m_barKeys.back());
    QAccessibleTableModelChangeEvent model(widget(), QAccessibleTableModelChangeEvent::ModelReset);
    if (follows(change, now) && change.kind == BarsChange::Inserted) {
        // Only the new bar gets a key; the others keep theirs, and with them their cells.
        m_barKeys.insert(change.index, m_nextKey++);
        m_matched = now;
        model.setModelChangeType(QAccessibleTableModelChangeEvent::RowsInserted);
    } else if (follows(change, now) && change.kind == BarsChange::Removed) {
        dropCells(m_barKeys.takeAt(change.index), true);
        m_matched = now;
        model.setModelChangeType(QAccessibleTableModelChangeEvent::RowsRemoved);
    } else {
        // The cells are dropped here and not left to syncRows, which would drop them without
        // telling listeners.
        for (quint64 key : std::as_const(m_barKeys))
            dropCells(key, true);
        m_barKeys.clear();
        m_matched = {};
        syncRows();
    }
    if (model.modelChangeType() != QAccessibleTableModelChangeEvent::ModelReset) {
        model.setFirstRow(change.index);
        model.setLastRow(change.index);
        model.setFirstColumn(0);
        model.setLastColumn(ColumnCount - 1);
    }
    send(model);

    // Sent after the table event, when the row is already in place; cellAt makes the cells as it
    // is asked for them.
    if (model.modelChangeType() == QAccessibleTableModelChangeEvent::RowsInserted)
        for (int column = 0; column < ColumnCount; ++column)
            send(QAccessibleEvent(cellAt(change.index, column), QAccessible::ObjectCreated));
    send(QAccessibleEvent(widget(), QAccessible::DescriptionChanged));
    const QVariant latestNow = m_barKeys.isEmpty() ? QVariant() : QVariant(m_barKeys.back());
    // Keys are compared, not values. Keys 1, 2, 3 with a bar added at the end become 1, 2, 3, 4
    // and send the event even if the value is equal; a bar put in at the front leaves 3 last and
    // sends nothing.
    if (latestNow != latestBefore)
        send(QAccessibleValueChangeEvent(widget(), currentValue()));

    // The notice tells of the bar that arrived; a bar going leaves it, emptying clears it.
    if (change.kind == BarsChange::Removed)
        return;
    // The index is checked again because a change that was reported as a reset also gets here, and
    // the bar is read by that index below.
    const bool arrived =
        change.kind == BarsChange::Inserted && change.index >= 0 && change.index < count;
    const QString notice = arrived ? barText(now[change.index]) : QString();
    const bool changed = notice != m_notice;
    m_notice = notice;
    QAccessibleInterface* noticeFace = noticeCell();
    if (changed)
        send(QAccessibleEvent(noticeFace, QAccessible::NameChanged));
    // Shown on every arrival, even if the text is the same as before, so two bars that read alike
    // are both told of.
    if (arrived)
        send(QAccessibleEvent(noticeFace, QAccessible::ObjectShow));
    else if (changed)
        send(QAccessibleEvent(noticeFace, QAccessible::ObjectHide));
}

QString describeChart(const TChart& chart)
{
    const QList<TBarSeries*> series = chart.seriesList();
    if (series.isEmpty() || series.front()->count() == 0)
        return QStringLiteral("No bars.");
    const auto& bars = series.front()->bars();
    const auto& latest = bars.back();
    const QString count =
        bars.size() == 1 ? QStringLiteral("1 bar") : QStringLiteral("%1 bars").arg(bars.size());
    // The span goes by x, while the latest bar is the last in the list, so the two can name
    // different bars. With a single bar both ends are that bar.
    const auto [first, last] = std::minmax_element(
        bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
    const loomvane::chart::AxisRange values = chart.currentGeometry().yRange;
    return QStringLiteral("%1; the latest is %2 at %3. Across: bars %4 to %5, %6 to %7. "
                          "Up: values %8 to %9.")
        .arg(count, numberText(latest.y), latest.label, numberText(first->x), numberText(last->x),
             first->label, last->label, numberText(values.min), numberText(values.max));
}

void announceBarsChanged(TChart& chart, const BarsChange& change)
{
    // With no bridge listening nothing is sent; an interface asked later matches its rows then.
    if (!QAccessible::isActive())
        return;
    // An interface made by this very call has matched the changed bars already, so an insertion
    // goes out as a reset, followed by the notice.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
    // The query may give null or another kind of interface, and the cast turns both into no call.
    if (auto* table = dynamic_cast<ChartAccessible*>(face))
        table->barsChanged(change);
}

void installChartAccessibility()
{
    // The static's initializer runs once, so later calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(chartFactory);
        return true;
    }();
    (void)installed;
}

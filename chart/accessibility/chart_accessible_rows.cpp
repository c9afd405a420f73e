#include "chart/accessibility/chart_accessible.h"
#include "chart/accessibility/chart_cell_accessible.h"

#include <QWidget>
#include <algorithm>
#include <utility>

namespace loomvane {

using loomvane::chart::Bar;
using loomvane::chart::BarsChange;

// Keeping the rows in step with the bars, and telling assistive technology of each change.

namespace {

// From Qt 6.11 deleting an interface tells the bridge that its object is gone; before, the
// owner of the interface does.
constexpr bool qtAnnouncesDeletion = QT_VERSION >= QT_VERSION_CHECK(6, 11, 0);

QAccessibleInterface* interfaceOf(QAccessible::Id id)
{
    return id ? QAccessible::accessibleInterface(id) : nullptr;
}

} // namespace

void ChartAccessible::syncRows() const
{
    const QList<Bar>* rows = bars();
    const QList<Bar> now = rows ? *rows : QList<Bar>();
    // Both lists share one buffer until the series changes its bars, so this compares pointers,
    // not bars, and is cheap enough for every query.
    if (matched_.isSharedWith(now) && barKeys_.size() == now.size())
        return;
    const QList<quint64> old = std::exchange(barKeys_, {});
    for (quint64 key : old)
        dropCells(key, false);
    barKeys_.reserve(now.size());
    // Keys are never reused, so one still held by a discarded cell cannot land on a new bar.
    for (qsizetype i = 0; i < now.size(); ++i)
        barKeys_.append(nextKey_++);
    matched_ = now;
}

bool ChartAccessible::follows(const BarsChange& change, const QList<Bar>& now) const
{
    const QList<Bar>& was = matched_;
    if (barKeys_.size() != was.size() || change.index < 0)
        return false;
    const auto sameRun = [](const QList<Bar>& a, qsizetype from, const QList<Bar>& b, qsizetype at,
                            qsizetype length) {
        return std::equal(a.begin() + from, a.begin() + from + length, b.begin() + at);
    };
    const qsizetype i = change.index;
    switch (change.kind) {
    case BarsChange::Inserted:
        // With A B C and X inserted at 1, A must match A, then B C must match from place 2 of A X
        // B C. The sizes are tested first because sameRun() checks no bounds.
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
    const auto found = cells_.constFind(barKey);
    if (found == cells_.constEnd())
        return;
    const auto ids = *found;
    cells_.erase(found);
    for (QAccessible::Id id : ids) {
        if (!id)
            continue;
        if (QAccessibleInterface* cell = interfaceOf(id); cell && announce && !qtAnnouncesDeletion)
            send(QAccessibleEvent(cell, QAccessible::ObjectDestroyed));
        QAccessible::deleteAccessibleInterface(id);
    }
}

void ChartAccessible::barsChanged(const BarsChange& change)
{
    const QList<Bar>* rows = bars();
    const QList<Bar> now = rows ? *rows : QList<Bar>();
    const int count = int(now.size());
    QAccessibleTableModelChangeEvent model(widget(), QAccessibleTableModelChangeEvent::ModelReset);
    if (follows(change, now) && change.kind == BarsChange::Inserted) {
        barKeys_.insert(change.index, nextKey_++);
        matched_ = now;
        model.setModelChangeType(QAccessibleTableModelChangeEvent::RowsInserted);
    } else if (follows(change, now) && change.kind == BarsChange::Removed) {
        dropCells(barKeys_.takeAt(change.index), true);
        matched_ = now;
        model.setModelChangeType(QAccessibleTableModelChangeEvent::RowsRemoved);
    } else {
        for (quint64 key : std::as_const(barKeys_))
            dropCells(key, true);
        barKeys_.clear();
        matched_ = {};
        syncRows();
    }
    if (model.modelChangeType() != QAccessibleTableModelChangeEvent::ModelReset) {
        model.setFirstRow(change.index);
        model.setLastRow(change.index);
        model.setFirstColumn(0);
        model.setLastColumn(ColumnCount - 1);
    }
    send(model);

    if (model.modelChangeType() == QAccessibleTableModelChangeEvent::RowsInserted)
        for (int column = 0; column < ColumnCount; ++column)
            send(QAccessibleEvent(cellAt(change.index, column), QAccessible::ObjectCreated));
    send(QAccessibleEvent(widget(), QAccessible::DescriptionChanged));

    // The table has changed; what is said of it is paced. A bar going says nothing, emptying
    // silences what waits and clears the notice.
    if (change.kind == BarsChange::Removed)
        return;
    const bool arrived =
        change.kind == BarsChange::Inserted && change.index >= 0 && change.index < count;
    if (arrived) {
        announcer_.offer(announceBar(now[change.index]), windowActive(),
                         [this] { return windowActive(); });
        return;
    }
    announcer_.forget();
    [[maybe_unused]] const bool hadNotice = !std::exchange(notice_, {}).isEmpty();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (hadNotice) {
        QAccessibleInterface* noticeFace = noticeCell();
        send(QAccessibleEvent(noticeFace, QAccessible::NameChanged));
        send(QAccessibleEvent(noticeFace, QAccessible::ObjectHide));
    }
#endif
}

bool ChartAccessible::windowActive() const
{
    return widget()->isActiveWindow();
}

void ChartAccessible::say(const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8 and later: an announcement event, polite, so it waits for what the screen reader
    // is saying rather than cutting into it.
    notice_ = text;
    QAccessibleAnnouncementEvent announcement(widget(), text);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    send(announcement);
#else
    // Before Qt 6.8 there is no announcement event: the notice child takes the text and is
    // shown afresh, which a screen reader speaks (AT-SPI has no politeness for it).
    const bool changed = text != notice_;
    notice_ = text;
    QAccessibleInterface* noticeFace = noticeCell();
    if (changed)
        send(QAccessibleEvent(noticeFace, QAccessible::NameChanged));
    send(QAccessibleEvent(noticeFace, QAccessible::ObjectShow));
#endif
}

} // namespace loomvane

#include "accessibility_recorder.h"
#include "chart/accessibility/chart_accessible.h"
#include "chart/geometry/chart_geometry.h"
#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "manual_clock.h"
#include "tests/support/row_name.h"

#include <QAccessible>
#include <QRectF>
#include <QTest>
#include <gtest/gtest.h>
#include <private/qaccessiblebridgeutils_p.h>

using namespace loomvane;

namespace {

// Qt 6.8 announces a new bar with an event of its own; before it a notification child does.
constexpr bool announcementEvent = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

QString stamp(int second)
{
    return QStringLiteral("2011.03.07 09:05:%1").arg(second, 2, 10, QLatin1Char('0'));
}

class ChartAccessibility : public testing::Test
{
protected:
    // As the chart classes' registration does at start-up.
    static void SetUpTestSuite() { installChartAccessibility(); }
    ChartAccessibility() { chart.resize(400, 250); }

    // What is said of a bar is said only while the chart's window has the focus.
    bool toFront()
    {
        chart.show();
        chart.activateWindow();
        return QTest::qWaitForWindowActive(&chart);
    }

    QAccessibleInterface* face() { return QAccessible::queryAccessibleInterface(&chart); }
    QAccessibleTableInterface* table() { return face()->tableInterface(); }
    // The value axis' marks as drawn (their step depends on the chart's height and font).
    QString drawnMarks()
    {
        const loomvane::chart::ChartGeometry geometry = chart.currentGeometry();
        return QStringLiteral("The value axis is marked every %1, from %2 to %3.")
            .arg(geometry.yStep)
            .arg(geometry.yTicks.front().value)
            .arg(geometry.yTicks.back().value);
    }
    QString name(QAccessibleInterface* part) { return part ? part->text(QAccessible::Name) : "-"; }
    // Bars numbered from first, a second apart, with the given values.
    void addBars(int first, const QList<int>& values)
    {
        for (int value : values) {
            series->addXY(first, value, stamp(first));
            ++first;
        }
    }

    ManualClock clock; // before the chart, whose announcements keep a timer of it
    TChart chart;
    TBarSeries* series = new TBarSeries(&chart);
};

TEST_F(ChartAccessibility, NamesItselfAndSummarisesTheBarsAndAxes)
{
    ASSERT_NE(face(), nullptr);
    EXPECT_EQ(face()->role(), QAccessible::Chart);
    EXPECT_EQ(name(face()), QStringLiteral("Bar chart"));
    EXPECT_EQ(face()->text(QAccessible::Description), QStringLiteral("No bars."));

    addBars(7, {417});
    EXPECT_EQ(
        face()->text(QAccessible::Description),
        QStringLiteral("1 bar; the latest is 417 at 2011.03.07 09:05:07. Across: bars 7 to "
                       "7, 2011.03.07 09:05:07 to 2011.03.07 09:05:07. Up: values 0 to 417. ") +
            drawnMarks());
    addBars(8, {0, 999});
    EXPECT_EQ(
        face()->text(QAccessible::Description),
        QStringLiteral("3 bars; the latest is 999 at 2011.03.07 09:05:09. Across: bars 7 to "
                       "9, 2011.03.07 09:05:07 to 2011.03.07 09:05:09. Up: values 0 to 999. ") +
            drawnMarks());
    series->clear();
    EXPECT_EQ(face()->text(QAccessible::Description), QStringLiteral("No bars."));
}

TEST_F(ChartAccessibility, IsATableWithOneRowPerBarUnderColumnHeaders)
{
    addBars(1, {417, 0, 999});
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->rowCount(), 3);
    EXPECT_EQ(table()->columnCount(), 3);

    const QStringList row{name(table()->cellAt(1, 0)), name(table()->cellAt(1, 1)),
                          name(table()->cellAt(1, 2))};
    EXPECT_EQ(row, (QStringList{"2", stamp(2), "0"}));
    EXPECT_EQ(table()->cellAt(3, 0), nullptr);

    QAccessibleTableCellInterface* cell = table()->cellAt(2, 1)->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rowIndex(), 2);
    EXPECT_EQ(cell->columnIndex(), 1);
    EXPECT_EQ(cell->table(), face());
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    QAccessibleInterface* header = cell->columnHeaderCells().front();
    EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(name(header), QStringLiteral("Time"));

    // Children: the three headers, the cells row by row, and the notice last where there is one.
    ASSERT_EQ(face()->childCount(), 3 + 9 + (announcementEvent ? 0 : 1));
    QStringList children;
    for (int i = 0; i < face()->childCount(); ++i) {
        QAccessibleInterface* child = face()->child(i);
        EXPECT_EQ(face()->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), face());
        children << name(child);
    }
    EXPECT_EQ(children.mid(0, 6), (QStringList{"Number", "Time", "Value", "1", stamp(1), "417"}));
    if (!announcementEvent) {
        EXPECT_EQ(face()->child(12)->role(), QAccessible::Notification);
    }
}

// Each cell stands where what it names is drawn, apart from the other two, so that a screen
// reader's review finds every part of a bar on its own: the value on the bar (a zero one a pixel
// high at the axis), the time on the label row, the number between the axis and the labels.
TEST_F(ChartAccessibility, CellsStandWhereWhatTheyNameIsDrawn)
{
    chart.resize(700, 250); // wide enough for every label
    addBars(1, {417, 0, 999});
    const loomvane::chart::ChartGeometry geometry = chart.currentGeometry();
    const QPointF origin = chart.mapToGlobal(QPoint());
    const auto global = [&](const QRectF& r) { return r.translated(origin); };
    const double axis = global(geometry.plot).bottom();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRectF bar = global(geometry.bars[row].rect);
        const QRect number = table()->cellAt(row, 0)->rect();
        const QRect time = table()->cellAt(row, 1)->rect();
        const QRect value = table()->cellAt(row, 2)->rect();
        const QRectF label = global(geometry.xLabels[row].rect);
        ASSERT_TRUE(geometry.xLabels[row].drawn);
        EXPECT_NEAR(time.left(), bar.left(), 1);
        EXPECT_NEAR(time.width(), bar.width(), 1);
        EXPECT_NEAR(time.top(), label.top(), 1);
        EXPECT_NEAR(time.height(), label.height(), 1);
        EXPECT_NEAR(value.left(), bar.left(), 1);
        EXPECT_NEAR(value.width(), bar.width(), 1);
        EXPECT_NEAR(value.bottom() + 1, axis, 1);
        if (row == 1)
            EXPECT_GE(value.height(), 1);
        else
            EXPECT_NEAR(value.height(), bar.height(), 1);
        EXPECT_NEAR(number.left(), bar.left(), 1);
        EXPECT_NEAR(number.width(), bar.width(), 1);
        EXPECT_NEAR(number.top(), axis, 1);
        EXPECT_FALSE(number.intersects(value));
        EXPECT_FALSE(number.intersects(time));
        EXPECT_FALSE(value.intersects(time));
    }
    EXPECT_LT(table()->cellAt(0, 2)->rect().right(), table()->cellAt(1, 2)->rect().left());
}

struct ChartWidth
{
    const char* name;
    int width;
};

void PrintTo(const ChartWidth& row, std::ostream* out)
{
    *out << row.name;
}

class ChartCellOrder : public ChartAccessibility, public testing::WithParamInterface<ChartWidth>
{
};

// Every Time and Number cell lies within its bar's column, whether its label is drawn (and
// wider than the bar) or thinned away, so no two cells overlap and a review by places reads the
// times, and the numbers, left to right.
TEST_P(ChartCellOrder, TimesAndNumbersLieWithinTheirBarsColumnsLeftToRight)
{
    chart.resize(GetParam().width, 250);
    addBars(1, QList<int>(20, 500));
    const loomvane::chart::ChartGeometry geometry = chart.currentGeometry();
    const QPointF origin = chart.mapToGlobal(QPoint());
    QRect previous[2];
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        const QRectF bar = geometry.bars[row].rect.translated(origin);
        for (int column : {0, 1}) {
            const QRect cell = table()->cellAt(row, column)->rect();
            EXPECT_GE(cell.left(), qFloor(bar.left())) << column;
            EXPECT_LE(cell.left() + cell.width(), qCeil(bar.right())) << column;
            if (row > 0) {
                EXPECT_FALSE(cell.intersects(previous[column])) << column;
                EXPECT_GT(cell.left(), previous[column].left()) << column;
            }
            previous[column] = cell;
        }
        const QRect time = table()->cellAt(row, 1)->rect();
        const QRectF place = geometry.xLabels[row].rect.translated(origin);
        EXPECT_NEAR(time.top(), place.top(), 1);
        EXPECT_NEAR(time.height(), place.height(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ChartCellOrder,
                         testing::Values(ChartWidth{"ThinnedLabels", 200},
                                         ChartWidth{"TheWindowsChart", 400},
                                         ChartWidth{"Wide", 1400}),
                         loomvane::test::rowName<ChartWidth>);

// The column headers have places of their own: side by side, left to right, above the plot.
TEST_F(ChartAccessibility, ColumnHeadersStandAboveThePlot)
{
    addBars(1, {417});
    const loomvane::chart::ChartGeometry geometry = chart.currentGeometry();
    const QRect plot = geometry.plot.translated(chart.mapToGlobal(QPoint())).toAlignedRect();
    QRect previous;
    for (int column = 0; column < 3; ++column) {
        const QRect header = face()->child(column)->rect(); // the headers come first
        EXPECT_FALSE(header.isEmpty()) << column;
        EXPECT_LE(header.bottom(), plot.top()) << column;
        EXPECT_GE(header.top(), chart.mapToGlobal(QPoint()).y()) << column;
        if (column > 0) {
            EXPECT_FALSE(header.intersects(previous)) << column;
            EXPECT_GT(header.left(), previous.left()) << column;
        }
        previous = header;
    }
}

// Cells are kept in step with the bars while a bridge listens (with none, they are made afresh
// when next asked for).
TEST_F(ChartAccessibility, ACellStaysWithItsBarAsTheBarsScroll)
{
    AccessibilityRecorder recorder;
    addBars(1, {417, 0, 999});
    const QAccessible::Id first = QAccessible::uniqueId(table()->cellAt(0, 2));
    const QAccessible::Id second = QAccessible::uniqueId(table()->cellAt(1, 2));
    series->removeAt(0);
    addBars(4, {5});
    QAccessibleInterface* kept = QAccessible::accessibleInterface(second);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(name(kept), QStringLiteral("0"));
    EXPECT_EQ(kept->tableCellInterface()->rowIndex(), 0);
    EXPECT_EQ(table()->cellAt(0, 2), kept);
    EXPECT_EQ(name(table()->cellAt(2, 0)), QStringLiteral("4"));
    // The removed bar's cells are gone, so a screen reader holding one finds it defunct.
    EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr);
}

TEST_F(ChartAccessibility, WithNoBridgeListeningTheCellsAreMadeAfreshAfterAChange)
{
    addBars(1, {417, 0, 999});
    const QAccessible::Id first = QAccessible::uniqueId(table()->cellAt(0, 2));
    series->removeAt(0);
    addBars(4, {5});
    EXPECT_EQ(name(table()->cellAt(0, 2)), QStringLiteral("0"));
    EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr);
}

// Read-only: nothing to set and nothing to do, so a screen reader offers no Increase or
// Decrease; the latest value and the axes' ranges are read in the description.
TEST_F(ChartAccessibility, IsReadOnlyWithItsLatestValueAndRangesInItsDescription)
{
    addBars(1, {417, 999, 12});
    EXPECT_EQ(face()->valueInterface(), nullptr);
    EXPECT_EQ(QAccessibleBridgeUtils::effectiveActionNames(face()), QStringList());
    EXPECT_EQ(face()->actionInterface(), nullptr);
    const QString description = face()->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(QStringLiteral("the latest is 12 at")))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("Up: values 0 to 999")))
        << description.toStdString();
    EXPECT_EQ(face()->text(QAccessible::Value), QStringLiteral("12"));
}

using Event = AccessibilityRecorder::Event;

// The event Qt 6.8 announces with; there is none before it.
constexpr QAccessible::Event announcement()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return QAccessible::Announcement;
#else
    return QAccessible::InvalidEvent;
#endif
}

constexpr auto Removed = QAccessibleTableModelChangeEvent::RowsRemoved;
constexpr auto Inserted = QAccessibleTableModelChangeEvent::RowsInserted;
constexpr auto Reset = QAccessibleTableModelChangeEvent::ModelReset;

QString change(QAccessibleTableModelChangeEvent::ModelChangeType type, int row)
{
    return AccessibilityRecorder::tableChange(type, row);
}

TEST_F(ChartAccessibility, EveryTickSendsTheChangesAndANoticeOfTheNewBar)
{
    AccessibilityRecorder recorder;
    ASSERT_NE(face(), nullptr) << "as a bridge would, read the chart first";
    ASSERT_TRUE(toFront());
    addBars(1, QList<int>(20, 50));
    clock.advance(ChartAnnouncer::Interval); // the last of them, which waited, is said
    clock.advance(ChartAnnouncer::Interval);
    recorder.take();

    // A tick on a full chart: the oldest bar goes, the new one arrives at the end.
    series->removeAt(0);
    addBars(21, {417});
    const QString notice = QStringLiteral("417, bar 21, 09:05:21");
    QList<Event> expected{
        {QAccessible::ObjectDestroyed, QAccessible::Cell, "1"},
        {QAccessible::ObjectDestroyed, QAccessible::Cell, stamp(1)},
        {QAccessible::ObjectDestroyed, QAccessible::Cell, "50"},
        {QAccessible::TableModelChanged, QAccessible::Chart, "Bar chart", change(Removed, 0)},
        {QAccessible::DescriptionChanged, QAccessible::Chart, "Bar chart"},
        {QAccessible::TableModelChanged, QAccessible::Chart, "Bar chart", change(Inserted, 19)},
        {QAccessible::ObjectCreated, QAccessible::Cell, "21"},
        {QAccessible::ObjectCreated, QAccessible::Cell, stamp(21)},
        {QAccessible::ObjectCreated, QAccessible::Cell, "417"},
        {QAccessible::DescriptionChanged, QAccessible::Chart, "Bar chart"},
    };
    if (announcementEvent) {
        expected << Event{announcement(), QAccessible::Chart, "Bar chart", "polite: " + notice};
    } else {
        expected << Event{QAccessible::NameChanged, QAccessible::Notification, notice}
                 << Event{QAccessible::ObjectShow, QAccessible::Notification, notice};
    }
    EXPECT_EQ(recorder.take(), expected);
    EXPECT_FALSE(chart.hasFocus());
}

// A bridge that started after the chart was made, and has not read it yet, hears of a new bar.
TEST_F(ChartAccessibility, ABridgeThatHasNotReadTheChartStillHearsTheNotice)
{
    AccessibilityRecorder recorder;
    ASSERT_TRUE(toFront());
    addBars(1, {417});
    const QString notice = QStringLiteral("417, bar 1, 09:05:01");
    const QList<Event> events = recorder.take();
    const Event heard =
        announcementEvent
            ? Event{announcement(), QAccessible::Chart, "Bar chart", "polite: " + notice}
            : Event{QAccessible::ObjectShow, QAccessible::Notification, notice};
    EXPECT_TRUE(events.contains(heard)) << testing::PrintToString(events);
}

TEST_F(ChartAccessibility, EmptyingTheChartResetsTheTableAndSilencesTheNotice)
{
    AccessibilityRecorder recorder;
    ASSERT_NE(face(), nullptr);
    ASSERT_TRUE(toFront());
    addBars(1, {3});
    recorder.take();
    series->clear();
    QList<Event> expected{
        {QAccessible::ObjectDestroyed, QAccessible::Cell, "1"},
        {QAccessible::ObjectDestroyed, QAccessible::Cell, stamp(1)},
        {QAccessible::ObjectDestroyed, QAccessible::Cell, "3"},
        {QAccessible::TableModelChanged, QAccessible::Chart, "Bar chart", change(Reset, -1)},
        {QAccessible::DescriptionChanged, QAccessible::Chart, "Bar chart"},
    };
    // An announcement is not taken back; a notice is hidden.
    if (!announcementEvent) {
        expected << Event{QAccessible::NameChanged, QAccessible::Notification, ""}
                 << Event{QAccessible::ObjectHide, QAccessible::Notification, ""};
    }
    EXPECT_EQ(recorder.take(), expected);
    if (announcementEvent) {
        EXPECT_EQ(face()->childCount(), 3);
    } else {
        EXPECT_TRUE(face()->child(face()->childCount() - 1)->state().invisible);
    }
}

// On the screen the chart is visible to a screen reader, and its notice only while it has
// something to tell: never empty before the first bar or after the chart is emptied.
TEST_F(ChartAccessibility, AnEmptyNoticeStaysHiddenWhileTheChartIsShown)
{
    if (announcementEvent)
        GTEST_SKIP() << "Qt 6.8 and later announce with an event; the chart has no notice child";
    AccessibilityRecorder recorder; // the notice speaks only while a bridge listens
    ASSERT_TRUE(toFront());
    ASSERT_FALSE(face()->state().invisible);
    const auto notice = [this] {
        QAccessibleInterface* last = face()->child(face()->childCount() - 1);
        EXPECT_EQ(last->role(), QAccessible::Notification);
        return last;
    };
    EXPECT_TRUE(notice()->state().invisible) << "before the first bar";
    addBars(1, {3});
    EXPECT_FALSE(notice()->state().invisible) << qPrintable(name(notice()));
    series->clear();
    EXPECT_TRUE(notice()->state().invisible) << "once emptied";
}

} // namespace

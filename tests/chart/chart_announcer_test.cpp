// What a screen reader is told of new bars, over time: at most one announcement per five
// seconds, the newest bar, short and value first, and nothing while the window is in the
// background; the table itself changes with every bar.
#include "accessibility_recorder.h"
#include "chart/accessibility/chart_accessible.h"
#include "chart/model/t_bar_series.h"
#include "chart/t_chart.h"
#include "manual_clock.h"
#include "tests/support/row_name.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace loomvane;
using namespace std::chrono_literals;

namespace {

using Event = AccessibilityRecorder::Event;

// Qt 6.8 announces with an event of its own, politely; before it a notification child is shown
// afresh.
QStringList spoken(const QList<Event>& events)
{
    QStringList said;
    for (const Event& e : events) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (e.type == QAccessible::Announcement) {
            EXPECT_TRUE(e.detail.startsWith(QStringLiteral("polite: "))) << e.detail.toStdString();
            said << e.detail.section(QStringLiteral(": "), 1);
        }
#else
        if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
            said << e.name;
#endif
    }
    return said;
}

QString stamp(int second)
{
    return QStringLiteral("2027.01.04 12:%1:%2")
        .arg(20 + second / 60, 2, 10, QLatin1Char('0'))
        .arg(second % 60, 2, 10, QLatin1Char('0'));
}

class ChartAnnouncements : public testing::Test
{
protected:
    static void SetUpTestSuite() { installChartAccessibility(); }
    ChartAnnouncements()
    {
        chart.resize(400, 250);
        other.resize(100, 100);
    }

    // As a bridge would, the chart is read once; then only the events count.
    void SetUp() override { ASSERT_NE(QAccessible::queryAccessibleInterface(&chart), nullptr); }

    bool toFront(QWidget& window)
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // A bar a second, numbered by its second, with its value 500 + second.
    void addBar(int second) { series->addXY(second, 500 + second, stamp(second)); }
    QString text(int second) const
    {
        return QStringLiteral("%1, bar %2, %3")
            .arg(500 + second)
            .arg(second)
            .arg(stamp(second).right(8));
    }
    int tableChanges(const QList<Event>& events) const
    {
        return int(std::count_if(events.begin(), events.end(), [](const Event& e) {
            return e.type == QAccessible::TableModelChanged;
        }));
    }

    ManualClock clock; // before the chart, whose announcer keeps a timer of the clock
    AccessibilityRecorder recorder;
    TChart chart;
    TBarSeries* series = new TBarSeries(&chart);
    QWidget other;
};

TEST_F(ChartAnnouncements, TheNewestBarAtMostOnceInFiveSecondsWhileTheTableFollowsEveryBar)
{
    ASSERT_TRUE(toFront(chart));
    recorder.take();
    QList<std::pair<int, QString>> said; // when, what
    for (int second = 0; second < 20; ++second) {
        addBar(second);
        clock.advance(1s);
        const QList<Event> events = recorder.take();
        EXPECT_EQ(tableChanges(events), 1) << "at second " << second;
        for (const QString& s : spoken(events))
            said.append({second, s});
    }
    // Said at once, then each time five seconds have passed since the last: what waited,
    // replaced by every newer bar, is said when its time comes (at the end of that second).
    const QList<std::pair<int, QString>> expected{
        {0, text(0)}, {4, text(4)}, {9, text(9)}, {14, text(14)}, {19, text(19)}};
    EXPECT_EQ(said, expected);
}

TEST_F(ChartAnnouncements, NothingWhileTheWindowIsInTheBackgroundNorWhatWaitedBeforeIt)
{
    ASSERT_TRUE(toFront(chart));
    addBar(0);
    clock.advance(1s);
    addBar(1); // waits for the fifth second
    ASSERT_EQ(spoken(recorder.take()), QStringList{text(0)});

    ASSERT_TRUE(toFront(other));
    ASSERT_FALSE(chart.isActiveWindow());
    for (int second = 2; second < 14; ++second) {
        clock.advance(1s);
        addBar(second);
    }
    clock.advance(10s);
    const QList<Event> inTheBackground = recorder.take();
    EXPECT_EQ(spoken(inTheBackground), QStringList{});
    EXPECT_EQ(tableChanges(inTheBackground), 12);

    // Back in front, the next bar is said at once: it is more than five seconds since the last.
    ASSERT_TRUE(toFront(chart));
    addBar(14);
    EXPECT_EQ(spoken(recorder.take()), QStringList{text(14)});
}

TEST_F(ChartAnnouncements, EmptyingTheChartDropsWhatWaits)
{
    ASSERT_TRUE(toFront(chart));
    addBar(0);
    addBar(1);
    series->clear();
    clock.advance(10s);
    EXPECT_EQ(spoken(recorder.take()), QStringList{text(0)});
}

struct Spoken
{
    const char* name;
    double number;
    double value;
    const char* label;
    const char* said;
};

void PrintTo(const Spoken& row, std::ostream* out)
{
    *out << row.name;
}

class BarAnnouncementText : public testing::TestWithParam<Spoken>
{
};

TEST_P(BarAnnouncementText, IsValueFirstWithoutTheDateAndAtMost32Characters)
{
    const Spoken& row = GetParam();
    const loomvane::chart::Bar bar{row.number, row.value, QString::fromUtf8(row.label)};
    const QString said = announceBar(bar);
    EXPECT_EQ(said, QString::fromUtf8(row.said));
    EXPECT_LE(said.size(), 32);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, BarAnnouncementText,
    testing::Values(Spoken{"Usual", 12, 565, "2027.01.04 12:22:34", "565, bar 12, 12:22:34"},
                    Spoken{"Zero", 0, 0, "2027.01.04 00:00:00", "0, bar 0, 00:00:00"},
                    Spoken{"LabelWithoutADate", 3, 7, "12:22:34", "7, bar 3, 12:22:34"},
                    Spoken{"LongNumberDropsTheTime", 123456789012345, 999, "2027.01.04 12:22:34",
                           "999, bar 123456789012345"}),
    loomvane::test::rowName<Spoken>);

} // namespace

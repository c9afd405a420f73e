// The feed through the real window: Start, the bars a tick at a time, Stop, a fresh Start,
// and a different sequence of values on every run.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "tests/support/row_name.h"

#include <QTest>
#include <chrono>
#include <map>

namespace e2e {

using namespace std::chrono_literals;
namespace {

// Ticks come once a second; a screenshot, a busy machine and the first tick's full period
// fit well within these.
constexpr auto firstBarTimeout = 10s;
constexpr auto nextBarTimeout = 6s;

// Bars can only come late, never early, so after t seconds at most t of them can be there
// (one more allows for rounding). Catches a timer that runs far too fast.
::testing::AssertionResult notAheadOfTheClock(int count,
                                              std::chrono::steady_clock::time_point start)
{
    const double elapsed = secondsSince(start);
    if (count <= static_cast<int>(elapsed) + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << count << " bars " << elapsed << " s after Start: more than one a second";
}

struct StartWay
{
    const char* name;
    const char* key; // nullptr: a click on the Start button
};

void PrintTo(const StartWay& row, std::ostream* out)
{
    *out << row.name;
}

class StartTest : public LoomvaneDesktop, public ::testing::WithParamInterface<StartWay>
{
};

// Start by mouse or by the keyboard (the focus is on Start when the window first activates),
// then one bar appears and one more a second later.
TEST_P(StartTest, BarsAppearAndOneMoreFollowsASecondLater)
{
    const auto window = launchWindow();
    ASSERT_TRUE(window);
    const auto started = std::chrono::steady_clock::now();
    if (GetParam().key) {
        ASSERT_TRUE(window->waitUntilActive(10s)) << "the window manager never activated it";
        ASSERT_TRUE(window->typeKey(QString::fromLatin1(GetParam().key)));
    } else {
        ASSERT_TRUE(window->click(centreOf(layout::startButton)));
    }

    const auto [appeared, first] = waitForBarCount(
        *window, [](int n) { return n >= 1; }, firstBarTimeout);
    ASSERT_TRUE(appeared) << "no red bar within " << firstBarTimeout.count() << " s of Start";
    EXPECT_TRUE(notAheadOfTheClock(first, started));

    const auto [grew, next] = waitForBarCount(
        *window, [seen = first](int n) { return n > seen; }, nextBarTimeout);
    ASSERT_TRUE(grew) << "still " << first << " bars " << nextBarTimeout.count()
                      << " s later: the feed does not go on";
    EXPECT_TRUE(notAheadOfTheClock(next, started));
}

INSTANTIATE_TEST_SUITE_P(Ways, StartTest,
                         ::testing::Values(StartWay{"ClickOnStart", nullptr},
                                           StartWay{"SpaceKey", "space"},
                                           StartWay{"EnterKey", "Return"}),
                         loomvane::test::rowName<StartWay>);

using FeedTest = LoomvaneDesktop;

TEST_F(FeedTest, StopFreezesTheBarsOnScreen)
{
    ProgramRun* program = nullptr;
    const auto window = launchWindow(&program);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->click(centreOf(layout::startButton)));
    const auto [fed, count] = waitForBarCount(
        *window, [](int n) { return n >= 2; }, firstBarTimeout + nextBarTimeout);
    ASSERT_TRUE(fed) << "only " << count << " bars";
    ASSERT_TRUE(window->click(centreOf(layout::stopButton)));

    // The click may still be on its way while the first picture is taken, so look for two
    // pictures 1.5 s apart that agree: a running feed adds a bar within any such stretch.
    std::optional<QImage> before = window->screenshot();
    ASSERT_TRUE(before);
    bool still = false;
    QDeadlineTimer deadline(10s);
    while (!still && !deadline.hasExpired()) {
        ASSERT_FALSE(QTest::qWaitFor([&] { return !program->running(); }, 1500))
            << "the program ended after Stop";
        const auto after = window->screenshot();
        ASSERT_TRUE(after);
        still = *after == *before;
        before = after;
    }
    ASSERT_TRUE(still) << "the chart still changes long after Stop";
    EXPECT_GE(readBars(*before, layout::chart).size(), 2u) << "Stop must keep the bars";
}

TEST_F(FeedTest, StartAgainEmptiesTheChartAndBeginsAnew)
{
    const auto window = launchWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->click(centreOf(layout::startButton)));
    const auto [fed, count] = waitForBarCount(
        *window, [](int n) { return n >= 3; }, firstBarTimeout + 2 * nextBarTimeout);
    ASSERT_TRUE(fed) << "only " << count << " bars";

    ASSERT_TRUE(window->click(centreOf(layout::startButton)));
    // Bars from before would stay; only an emptied chart gets back down to one or none.
    const auto [emptied, after] = waitForBarCount(
        *window, [](int n) { return n <= 1; }, nextBarTimeout);
    EXPECT_TRUE(emptied) << "still " << after << " bars after the second Start";
    const auto [refed, again] = waitForBarCount(
        *window, [](int n) { return n >= 2; }, firstBarTimeout + nextBarTimeout);
    EXPECT_TRUE(refed) << "the feed did not go on after the second Start (" << again << " bars)";
}

// The generator is seeded from a clock at start-up, so each run draws other values. The
// tallest bar always fills the chart's height, so compare runs at the same number of bars.
TEST_F(FeedTest, TwoRunsStartedAtDifferentMomentsDrawDifferentBars)
{
    std::map<int, std::vector<int>> heightsByCount[2];
    for (auto& heights : heightsByCount) {
        ProgramRun* program = nullptr;
        const auto window = launchWindow(&program);
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->click(centreOf(layout::startButton)));
        const bool fed = QTest::qWaitFor(
            [&] {
                const auto seen = bars(*window);
                if (seen && !seen->empty())
                    heights.emplace(static_cast<int>(seen->size()), barHeights(*seen));
                return !heights.empty() && heights.rbegin()->first >= 5;
            },
            int(std::chrono::milliseconds(firstBarTimeout + 5 * nextBarTimeout).count()));
        ASSERT_TRUE(fed) << "the feed did not reach 5 bars";
        ASSERT_TRUE(window->requestClose());
        ASSERT_TRUE(program->waitForExit(10s));
    }

    bool compared = false;
    for (const auto& [count, first] : heightsByCount[0]) {
        const auto second = heightsByCount[1].find(count);
        if (count < 3 || second == heightsByCount[1].end())
            continue;
        compared = true;
        EXPECT_NE(first, second->second) << "both runs show the same " << count << " bars";
    }
    EXPECT_TRUE(compared) << "the two runs were never seen with the same number of bars";
}

} // namespace
} // namespace e2e

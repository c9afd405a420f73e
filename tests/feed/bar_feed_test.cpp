/*
 * Tests the feed's start, tick and stop functions against a fake series, timer, random source and
 * clock, without a window or real waiting. The functions keep their state in what they are passed,
 * so the fixture owns the counter and the fakes, and the tests read the outcome from them. A test
 * starts the feed, ticks it by hand and compares the bars, the counter and the logged operations.
 */
#include "fakes.h"
#include "feed/bar_feed.h"
#include "runtime/random.h"
#include "tests/support/generator_states.h"

#include <gtest/gtest.h>

namespace loomvane {
namespace {

using testing::FakeSeries;
using testing::FakeTimer;
using testing::FixedClock;
using testing::ScriptedRandom;
using testing::seedLeadingTo;

class Feed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The locale has to be set before the settings are read from it; the C locale keeps the
        // expected labels the same on any machine.
        QLocale::setDefault(QLocale::c());
        readFormatSettings();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // A throw from a tick leaves the loop at once, so the remaining ticks do not run.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tickFeed(counter, series, random, clock);
    }
    std::vector<double> xs() const
    {
        std::vector<double> out;
        for (const auto& bar : series.bars)
            out.push_back(bar.x);
        return out;
    }

    qint32 counter = 0;
    FakeSeries series;
    FakeTimer timer;
    ScriptedRandom random;
    // The 999 milliseconds show that labels cut the time to whole seconds: 09:05:02, not rounded
    // up to 09:05:03.
    FixedClock clock{QDateTime(QDate(2011, 3, 7), QTime(9, 5, 2, 999))};
};

TEST_F(Feed, ABarIsCounterDrawnValueClockLabelAndDefaultColour)
{
    random.values = {417};
    startFeed(counter, series, timer);
    ticks(1);
    ASSERT_EQ(series.bars.size(), 1u);
    EXPECT_EQ(series.bars[0].x, 0.0);
    EXPECT_EQ(series.bars[0].y, 417.0);
    EXPECT_EQ(series.bars[0].label, QStringLiteral("2011.03.07 09:05:02"));
    EXPECT_EQ(series.bars[0].color, 0x20000000u);
    EXPECT_EQ(random.lastRange, 1000) << "draws 0..999";
    EXPECT_EQ(counter, 1);
}

class RollingWindow : public Feed, public ::testing::WithParamInterface<int>
{
};

TEST_P(RollingWindow, HoldsTheLastTwentyBarsInOrder)
{
    const int n = GetParam();
    startFeed(counter, series, timer);
    ticks(n);
    std::vector<double> expected;
    // For n = 21 the first X is 21 - 20 = 1, giving 1 to 20; for n = 0 the loop does not run and
    // no bars are expected.
    for (int x = std::max(0, n - MaxBars); x < n; ++x)
        expected.push_back(x);
    EXPECT_EQ(xs(), expected);
    EXPECT_EQ(counter, n);
    // The final bars cannot tell whether a tick briefly held 21, but this high-water mark, updated
    // at each add, can.
    EXPECT_LE(series.mostHeld, MaxBars);
}

INSTANTIATE_TEST_SUITE_P(Ticks, RollingWindow, ::testing::Values(0, 1, 19, 20, 21, 45, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "After" + std::to_string(info.param);
                         });

TEST_F(Feed, TwentyFirstTickRemovesTheOldestBeforeAdding)
{
    startFeed(counter, series, timer);
    ticks(20);
    series.log.clear();
    ticks(1);
    EXPECT_EQ(series.log, QStringList({"remove x=0", "add x=20"}));
}

TEST_F(Feed, StopKeepsBarsAndCounterAndTwiceChangesNothing)
{
    startFeed(counter, series, timer);
    ticks(3);
    stopFeed(timer);
    stopFeed(timer);
    EXPECT_FALSE(timer.enabled);
    EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(counter, 3);
}

TEST_F(Feed, StartEmptiesAndCountsFromZeroAgain)
{
    startFeed(counter, series, timer);
    ticks(25);
    stopFeed(timer);
    startFeed(counter, series, timer);
    EXPECT_TRUE(series.bars.empty());
    EXPECT_EQ(counter, 0);
    ticks(1);
    EXPECT_EQ(xs(), (std::vector<double>{0}));
}

TEST_F(Feed, StartWhileRunningOnlyAsksForOnAgain)
{
    startFeed(counter, series, timer);
    ticks(5);
    timer.requests.clear();
    startFeed(counter, series, timer);
    // A restart would switch off first; asking for "on" again leaves the period running.
    EXPECT_EQ(timer.requests, std::vector<bool>{true});
    // Unlike the requests, this count was not cleared, so the 1 is the first start's switch from
    // off to on.
    EXPECT_EQ(timer.changes, 1);
    EXPECT_TRUE(series.bars.empty());
    EXPECT_EQ(counter, 0);
}

TEST_F(Feed, FailedAddLeavesCounterSoTheNextTickReusesX)
{
    startFeed(counter, series, timer);
    ticks(3);
    series.failNextAdd = true;
    EXPECT_THROW(ticks(1), std::bad_alloc);
    EXPECT_EQ(counter, 3);
    ticks(1);
    EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(Feed, FailedAddOnAFullSeriesLosesOnlyTheOldestAndResumesInOrder)
{
    startFeed(counter, series, timer);
    ticks(20);
    series.failNextAdd = true;
    // The tick removes x=0 before the add throws, leaving 1 to 19 and the counter at 20. The next
    // two ticks add 20, then drop 1 and add 21.
    EXPECT_THROW(ticks(1), std::bad_alloc);
    ticks(2);
    std::vector<double> expected;
    for (int x = 2; x <= 21; ++x)
        expected.push_back(x);
    EXPECT_EQ(xs(), expected);
}

TEST_F(Feed, TimerThatCannotStartFailsAfterTheReset)
{
    startFeed(counter, series, timer);
    ticks(4);
    // The fake timer refuses only a change from off to on, so the feed has to be stopped for the
    // failure to occur.
    stopFeed(timer);
    timer.failToStart = true;
    EXPECT_THROW(startFeed(counter, series, timer), std::runtime_error);
    EXPECT_TRUE(series.bars.empty());
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(timer.enabled);
}

TEST_F(Feed, ValuesReachBothEndsWithTheRealGenerator)
{
    Random generator;
    startFeed(counter, series, timer);
    generator.setSeed(seedLeadingTo(0));
    tickFeed(counter, series, generator, clock);
    // Seeding again just before the second tick sets up its draw separately. Of the 1000 values
    // asked for, Y must reach both 0 and 999.
    generator.setSeed(seedLeadingTo(0xFFFFFFFFu));
    tickFeed(counter, series, generator, clock);
    EXPECT_EQ(series.bars[0].y, 0.0);
    EXPECT_EQ(series.bars[1].y, 999.0);
}

TEST_F(Feed, LabelsFollowTheClockAndXKeepsCounting)
{
    startFeed(counter, series, timer);
    ticks(1);
    // The label follows the clock back by more than a year, while X comes from the counter and
    // still goes up by one.
    clock.reading = QDateTime(QDate(2010, 1, 1), QTime(0, 0, 0)); // stepped backwards
    ticks(1);
    EXPECT_EQ(series.bars[1].label, QStringLiteral("2010.01.01 00:00:00"));
    EXPECT_EQ(xs(), (std::vector<double>{0, 1}));
}

} // namespace
} // namespace loomvane

/*
 * Reads the system clock under five time zones and compares each reading with Qt's own conversion
 * of the same instant. SetUp switches TZ before the test body, and TearDown puts the earlier state
 * back for later tests. The environment is process-wide, so the reading thread is joined before
 * that happens.
 */
#include "runtime/clock.h"
#include "tests/support/row_name.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <thread>

using namespace loomvane;

namespace {

struct Zone
{
    const char* name;
    const char* tz;
};

void PrintTo(const Zone& zone, std::ostream* out)
{
    *out << zone.name;
}

class SystemClockZone : public ::testing::TestWithParam<Zone>
{
protected:
    void SetUp() override
    {
        saved_ = qgetenv("TZ");
        // qgetenv gives an empty array for an unset TZ and an empty one alike; this flag tells
        // them apart.
        hadTz_ = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", GetParam().tz);
    }
    void TearDown() override
    {
        if (hadTz_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
    }

private:
    QByteArray saved_;
    bool hadTz_ = false;
};

// The clock reads the zone's wall time of the present instant, whole hours off UTC or not.
// Each reading on a thread of its own, which has looked no offset up yet.
TEST_P(SystemClockZone, ReadsTheLocalWallTimeOfNow)
{
    QDateTime before, read, after;
    std::thread([&] {
        before = QDateTime::currentDateTime();
        read = SystemClock{}.now();
        after = QDateTime::currentDateTime();
    }).join();
    EXPECT_LE(before, read);
    EXPECT_LE(read, after);
    // The bounds above compare instants only, so a wrong offset could pass them; the wall time is
    // checked separately here.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(read.toMSecsSinceEpoch());
    EXPECT_EQ(read.date(), local.date());
    EXPECT_EQ(read.time(), local.time());
    EXPECT_EQ(read.offsetFromUtc(), local.offsetFromUtc());
}

INSTANTIATE_TEST_SUITE_P(Zones, SystemClockZone,
                         ::testing::Values(Zone{"Utc", "UTC"}, Zone{"Berlin", "Europe/Berlin"},
                                           Zone{"HalfHourAhead", "Asia/Kolkata"},
                                           Zone{"HalfHourBehind", "America/St_Johns"},
                                           Zone{"QuarterHourAhead", "Pacific/Chatham"}),
                         test::rowName<Zone>);

} // namespace

// Start-up seeds the generator once, from the high-resolution clock, before the window exists.
#include "app/run/program.h"
#include "framework/application/application.h"
#include "runtime/random.h"
#include "ui/unit1.h"

#include <QTimer>
#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>

using namespace loomvane;

namespace loomvane {
namespace {

// The clock the seed is taken from (its low 32 bits), read the same way.
std::uint64_t monotonicNanoseconds()
{
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC_RAW, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

TEST(StartUp, SeedsTheGeneratorOnceFromTheClock)
{
    constexpr std::uint32_t leftOver = 0x5eed5eedu;
    Random::instance().setSeed(leftOver);
    std::uint32_t atForm = leftOver;
    std::uint32_t afterForm = leftOver;
    std::uint32_t inTheLoop = leftOver;
    std::uint64_t readBefore = 0;
    std::uint64_t readAfter = 0;

    readBefore = monotonicNanoseconds();
    const int code = runProgram({[&](TApplication& app) {
        readAfter = monotonicNanoseconds();
        atForm = Random::instance().state();
        TForm1* form = app.createForm<TForm1>();
        afterForm = Random::instance().state();
        QTimer::singleShot(0, form, [&, form] {
            inTheLoop = Random::instance().state();
            form->close();
        });
    }});
    ASSERT_EQ(code, 0);

    // Seeded between the two readings: its low 32 bits lie between theirs (modulo 2^32).
    const std::uint32_t sinceBefore = atForm - std::uint32_t(readBefore);
    EXPECT_LE(sinceBefore, readAfter - readBefore)
        << "seed " << atForm << " is not a reading of the clock during start-up";
    EXPECT_NE(atForm, leftOver);
    // Once: neither the window nor the event loop seeds again, and nothing draws before Start.
    EXPECT_EQ(afterForm, atForm);
    EXPECT_EQ(inTheLoop, atForm);
}

} // namespace
} // namespace loomvane

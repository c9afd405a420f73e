/*
 * Turns a clock reading into the state of one shared generator and draws whole numbers from it.
 * Seeding hands two clock readers to seedFrom, which uses the second only if the first is absent
 * or fails; each draw then advances that same state.
 */
#include "runtime/random.h"

#include <ctime>

namespace loomvane {
namespace {

bool readMonotonicNanoseconds(std::uint64_t& ticks)
{
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC_RAW, &ts) != 0 && clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return false;
    ticks = std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
    return true;
}

std::uint64_t readMillisecondsSinceBoot()
{
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return std::uint64_t(std::time(nullptr)) * 1000u;
    return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1'000'000u;
}

} // namespace

std::uint32_t seedFrom(const SeedClocks& clocks)
{
    std::uint64_t ticks = 0;
    if (clocks.highResolution && clocks.highResolution(ticks))
        return std::uint32_t(ticks);
    return std::uint32_t(clocks.millisecondsSinceBoot());
}

void Random::randomize()
{
    instance().setSeed(seedFrom({readMonotonicNanoseconds, readMillisecondsSinceBoot}));
}

int Random::next(int n)
{
    // The step comes before the check, so a call with n <= 0 also uses up one number of the
    // sequence.
    state_ = step(state_);
    if (n <= 0)
        return 0;
    // The high bits of an LCG are the random ones; scaling keeps r < n for every state.
    return int((std::uint64_t(state_) * std::uint32_t(n)) >> 32);
}

Random& Random::instance()
{
    static Random generator;
    return generator;
}

} // namespace loomvane

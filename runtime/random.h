#pragma once

#include <cstdint>

namespace loomvane {

// The process-wide pseudo-random generator: one 32-bit state, seeded once at start-up and
// advanced by every draw.
class Random
{
public:
    // Seeds from the low 32 bits of the high-resolution monotonic clock, or from the
    // milliseconds since the system started where that clock cannot be read.
    static void randomize();

    // A whole number r with 0 <= r < n; 0 when n <= 0.
    int next(int n);

    static Random& instance();

    // Seeds the generator: the state the next draw advances from.
    void setSeed(std::uint32_t seed) { state_ = seed; }
    // The state now: what the last seeding set, advanced by every draw since.
    std::uint32_t state() const { return state_; }

    // The state one draw moves to from `state`; the draw is the top bits of it scaled to n.
    static constexpr std::uint32_t step(std::uint32_t state)
    {
        return state * Multiplier + Increment;
    }
    static constexpr std::uint32_t Multiplier = 1664525u;
    static constexpr std::uint32_t Increment = 1013904223u;

private:
    std::uint32_t state_ = 0;
};

// Where a seed comes from; pure so that both clock paths can be tested.
struct SeedClocks
{
    bool (*highResolution)(std::uint64_t& ticks);
    std::uint64_t (*millisecondsSinceBoot)();
};
std::uint32_t seedFrom(const SeedClocks& clocks);

} // namespace loomvane

#pragma once

#include "runtime/random.h"

namespace loomvane::testing {

// The multiplier is odd, so it has an inverse mod 2^32 (Newton's iteration doubles the
// correct low bits each round).
constexpr std::uint32_t inverseOfMultiplier()
{
    std::uint32_t x = Random::Multiplier;
    for (int i = 0; i < 5; ++i)
        x *= 2u - Random::Multiplier * x;
    return x;
}

// The seed whose next draw moves the generator to `target`, to show the extreme draws.
constexpr std::uint32_t seedLeadingTo(std::uint32_t target)
{
    return (target - Random::Increment) * inverseOfMultiplier();
}

static_assert(Random::step(seedLeadingTo(0)) == 0);
static_assert(Random::step(seedLeadingTo(0xFFFFFFFFu)) == 0xFFFFFFFFu);

} // namespace loomvane::testing

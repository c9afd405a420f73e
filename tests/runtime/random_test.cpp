/*
 * Checks the generator's range, its state sequence and the way it is seeded. Draw tests use local
 * generators with fixed seeds, so they repeat exactly. Seed tests hand in fake clocks, except the
 * last, which reseeds the shared instance from the real ones.
 */
#include "runtime/random.h"
#include "tests/support/generator_states.h"

#include <gtest/gtest.h>

namespace loomvane {
namespace {

using testing::seedLeadingTo;

TEST(Random, DrawsReachBothEndsAndNeverN)
{
    Random random;
    random.setSeed(seedLeadingTo(0));
    EXPECT_EQ(random.next(1000), 0);
    random.setSeed(seedLeadingTo(0xFFFFFFFFu));
    EXPECT_EQ(random.next(1000), 999);
    random.setSeed(seedLeadingTo(0xFFFFFFFFu));
    EXPECT_EQ(random.next(1), 0);
}

TEST(Random, EveryDrawAdvancesTheState)
{
    Random random;
    random.setSeed(42);
    random.next(1000);
    EXPECT_EQ(random.state(), Random::step(42));
    // A range of 0 returns 0 yet still moves the state, so two draws from 42 mean two steps.
    random.next(0);
    EXPECT_EQ(random.state(), Random::step(Random::step(42)));
}

TEST(Random, SameSeedSameSequenceDifferentSeedDifferentSequence)
{
    Random a, b, c;
    a.setSeed(7);
    b.setSeed(7);
    c.setSeed(8);
    // Different seeds may agree on single draws; one mismatch in 20 is enough.
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const int va = a.next(1000);
        EXPECT_EQ(va, b.next(1000));
        differs = differs || va != c.next(1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, NonPositiveRangeGivesZero)
{
    Random random;
    EXPECT_EQ(random.next(0), 0);
    EXPECT_EQ(random.next(-5), 0);
}

TEST(RandomSeed, TakesLow32BitsOfTheHighResolutionClock)
{
    const SeedClocks clocks{[](std::uint64_t& ticks) {
                                ticks = 0x1234'5678'9ABC'DEF0ull;
                                // The low half is 0x9ABCDEF0; the other clock's 1 would show if it
                                // were used.
                                return true;
                            },
                            [] { return std::uint64_t(1); }};
    EXPECT_EQ(seedFrom(clocks), 0x9ABC'DEF0u);
}

TEST(RandomSeed, FallsBackToMillisecondsSinceBoot)
{
    // The first clock reports failure, and 0x100000123 milliseconds exceeds 32 bits, leaving
    // 0x123.
    const SeedClocks clocks{[](std::uint64_t&) { return false; },
                            [] { return std::uint64_t(0x1'0000'0123ull); }};
    EXPECT_EQ(seedFrom(clocks), 0x123u);
}

TEST(RandomSeed, TwoSeedingsMomentsApartDiffer)
{
    Random::randomize();
    const std::uint32_t first = Random::instance().state();
    Random::randomize();
    EXPECT_NE(Random::instance().state(), first);
}

} // namespace
} // namespace loomvane

// The inline rounding and powers of ten give what the maths library gives.
#include "chart/geometry/inline_maths.h"
#include "tests/support/row_name.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace loomvane::chart {
namespace {

struct RoundRow
{
    const char* name;
    double value;
};

class Rounding : public ::testing::TestWithParam<RoundRow>
{
};

// Both library functions round halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
TEST_P(Rounding, MatchesLroundAndRound)
{
    const double v = GetParam().value;
    EXPECT_EQ(roundToLong(v), std::lround(v));
    EXPECT_EQ(roundHalfAway(v), std::round(v));
}

// BelowHalf is the largest double under 0.5: adding 0.5 to it gives exactly 1, so rounding by
// adding a half and taking the floor would answer 1 instead of 0.
INSTANTIATE_TEST_SUITE_P(
    Values, Rounding,
    ::testing::Values(RoundRow{"Zero", 0.0}, RoundRow{"HalfUp", 0.5}, RoundRow{"HalfDown", -0.5},
                      RoundRow{"BelowHalf", 0.49999999999999994},
                      RoundRow{"AboveMinusHalf", -0.49999999999999994},
                      RoundRow{"TwoAndAHalf", 2.5}, RoundRow{"MinusTwoAndAHalf", -2.5},
                      RoundRow{"PixelAtRatio125", 13 * 1.25}, RoundRow{"Fraction", 123.4999},
                      RoundRow{"Negative", -7.51}, RoundRow{"Whole", 41.0},
                      RoundRow{"HalfBelowTwoTo52", 4503599627370495.5},
                      RoundRow{"Huge", 1e15 + 0.5}),
    test::rowName<RoundRow>);

// Kept apart from the rows above because std::lround has no specified result for NaN; here
// roundToLong must give 0.
TEST(Rounding, LeavesWhatHasNoWholeNumberAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(roundToLong(nan), 0);
    EXPECT_TRUE(std::isnan(roundHalfAway(nan)));
    EXPECT_EQ(roundHalfAway(1e300), 1e300);
    EXPECT_EQ(roundHalfAway(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
}

// Within the range they are made for (the maths library answers beyond it).
TEST(PowersOfTen, AreTheNearestDoubles)
{
    // 10^22 is the largest power of ten a double holds exactly. Negative powers are inexact, so
    // the comparison demands the very double that parsing the text gives.
    for (int e = -22; e <= 22; ++e) {
        const double literal = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        EXPECT_EQ(powerOfTen(e), literal) << "10^" << e;
    }
}

TEST(PowersOfTen, DecadeIsTheFloorOfTheLogarithm)
{
    // One step inside the range above, since the value just below 10^-21 belongs to decade -22.
    for (int e = -21; e <= 21; ++e) {
        const double power = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        EXPECT_EQ(decadeOf(power), e) << "10^" << e;
        // The double just below 1000 must give 2, although its log10 rounds to 3, so flooring a
        // computed logarithm is not enough.
        EXPECT_EQ(decadeOf(std::nextafter(power, 0.0)), e - 1) << "just below 10^" << e;
        EXPECT_EQ(decadeOf(power * 2.5), e) << "2.5 * 10^" << e;
        EXPECT_EQ(decadeOf(power * 9.999), e) << "9.999 * 10^" << e;
    }
}

} // namespace
} // namespace loomvane::chart

/*
 * Checks the statistics against figures worked out by hand: a table of inputs for spreadOf, then
 * the refusal of empty input and the limits of p for quantile.
 */
#include "bench/startup/run_stats.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace loomvane::bench {
namespace {

struct SpreadCase
{
    const char* name;
    std::vector<double> values;
    // Filled by position in the order of Spread: median, min, max, q1, q3, count.
    Spread expected;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const SpreadCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpreadOfTimings : public testing::TestWithParam<SpreadCase>
{
};

TEST_P(SpreadOfTimings, GivesMedianQuartilesAndRange)
{
    const SpreadCase& c = GetParam();
    const Spread s = spreadOf(c.values);
    EXPECT_DOUBLE_EQ(s.median, c.expected.median);
    EXPECT_DOUBLE_EQ(s.q1, c.expected.q1);
    EXPECT_DOUBLE_EQ(s.q3, c.expected.q3);
    EXPECT_DOUBLE_EQ(s.min, c.expected.min);
    EXPECT_DOUBLE_EQ(s.max, c.expected.max);
    // Compared with the input's size, so the count written in the row is not used.
    EXPECT_EQ(s.count, c.values.size());
}

// In the Ties row q3 has rank 0.75 * 3 = 2.25, a quarter of the way from 7 to 9, hence 7.5. The
// outlier row has its 900 at rank 4, beyond q3 at rank 3, so only max shows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadOfTimings,
    testing::Values(
        SpreadCase{"OneValue", {42}, {42, 42, 42, 42, 42, 1}},
        SpreadCase{"OddCountTakesTheMiddle", {1, 2, 3, 4, 5}, {3, 1, 5, 2, 4, 5}},
        SpreadCase{"EvenCountAveragesTheMiddleTwo", {1, 2, 3, 4}, {2.5, 1, 4, 1.75, 3.25, 4}},
        SpreadCase{"UnsortedInput", {50, 10, 40, 20, 30}, {30, 10, 50, 20, 40, 5}},
        SpreadCase{"OutlierMovesRangeNotMedian", {10, 11, 12, 13, 900}, {12, 10, 900, 11, 13, 5}},
        SpreadCase{"Ties", {7, 7, 7, 9}, {7, 7, 9, 7, 7.5, 4}}),
    test::rowName<SpreadCase>);

TEST(SpreadOfTimings, NoValuesIsAnError)
{
    EXPECT_THROW(spreadOf({}), std::invalid_argument);
    EXPECT_THROW(quantile({}, 0.5), std::invalid_argument);
}

TEST(Quantile, EndsAreTheExtremesAndOutOfRangeIsClamped)
{
    const std::vector<double> sorted{1, 5, 9};
    EXPECT_DOUBLE_EQ(quantile(sorted, 0), 1);
    EXPECT_DOUBLE_EQ(quantile(sorted, 1), 9);
    // -1 is clamped to 0 and 2 to 1, so they give the same values as the ends.
    EXPECT_DOUBLE_EQ(quantile(sorted, -1), 1);
    EXPECT_DOUBLE_EQ(quantile(sorted, 2), 9);
}

} // namespace
} // namespace loomvane::bench

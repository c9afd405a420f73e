/*
 * Checks the arithmetic behind an axis: the step between marks, the values marked and the text of
 * each. Tables of named rows drive the two step functions through parameterised tests; plain tests
 * cover the ticks and their labels. Everything is called directly with numbers, so no chart or
 * window is needed.
 */
#include "chart/geometry/axis_scale.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace loomvane::chart;

namespace {

struct StepCase
{
    const char* name;
    double minimumStep;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the
// struct's raw bytes.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class NiceStep : public testing::TestWithParam<StepCase>
{
};

TEST_P(NiceStep, IsTheSmallestOneTwoFiveStepNotBelowTheMinimum)
{
    EXPECT_DOUBLE_EQ(niceStep(GetParam().minimumStep), GetParam().expected);
}

// 2345 is above 2000, so the next step is 5000; 6 is above 5 and gives 10. A minimum that is zero,
// negative or not a number gives 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, NiceStep,
    testing::Values(StepCase{"exactly_one", 1, 1}, StepCase{"just_over_one", 1.01, 2},
                    StepCase{"exactly_two", 2, 2}, StepCase{"three", 3, 5}, StepCase{"six", 6, 10},
                    StepCase{"a_tenth", 0.1, 0.1}, StepCase{"between_tenths", 0.15, 0.2},
                    StepCase{"thousands", 2345, 5000}, StepCase{"zero", 0, 1},
                    StepCase{"negative", -3, 1}, StepCase{"not_a_number", std::nan(""), 1}),
    loomvane::test::rowName<StepCase>);

// The vertical axis of a 273 pixel high chart: about 229 pixels of plot, labels 21 apart.
struct AxisCase
{
    const char* name;
    double span;
    double pixels;
    double minSpacing;
    double expected;
};

void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChooseStep : public testing::TestWithParam<AxisCase>
{
};

TEST_P(ChooseStep, KeepsLabelsApartWithTheFinestStep)
{
    const AxisCase& c = GetParam();
    EXPECT_DOUBLE_EQ(chooseStep(c.span, c.pixels, c.minSpacing), c.expected);
}

// Labels need a step of at least span * minSpacing / pixels: 7 * 21 / 229 is about 0.64, giving 1,
// and 1000 * 21 / 2000 is 10.5, giving 20. At 10 pixels that would be 2097.9, yet 1000 is
// expected, the nice step for the span itself.
INSTANTIATE_TEST_SUITE_P(Maxima, ChooseStep,
                         testing::Values(AxisCase{"max_1", 1, 229, 21, 0.1},
                                         AxisCase{"max_7", 7, 229, 21, 1},
                                         AxisCase{"max_999", 999, 229, 21, 100},
                                         AxisCase{"max_1000", 1000, 229, 21, 100},
                                         AxisCase{"all_zero_unit_span", 1, 229, 21, 0.1},
                                         AxisCase{"tall_plot", 1000, 2000, 21, 20},
                                         AxisCase{"plot_lower_than_a_label", 999, 10, 21, 1000},
                                         AxisCase{"no_pixels", 999, 0, 21, 1000},
                                         AxisCase{"no_span", 0, 229, 21, 1}),
                         loomvane::test::rowName<AxisCase>);

TEST(TickValues, RunFromTheLowEndToTheHighEndInSteps)
{
    EXPECT_EQ(tickValues(0, 999, 100),
              (QList<double>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
    EXPECT_EQ(tickValues(0, 1000, 250), (QList<double>{0, 250, 500, 750, 1000}));
    // Ticks are multiples of the step, not offsets from the low end, so -250 gets none.
    EXPECT_EQ(tickValues(-250, 0, 100), (QList<double>{-200, -100, 0}));
}

TEST(TickValues, IncludeTheEndDespiteRounding)
{
    const QList<double> ticks = tickValues(0, 1, 0.1);
    // Fatal on a wrong count, because the checks below index the list.
    ASSERT_EQ(ticks.size(), 11);
    EXPECT_DOUBLE_EQ(ticks.front(), 0);
    EXPECT_DOUBLE_EQ(ticks[3], 0.3);
    EXPECT_DOUBLE_EQ(ticks.back(), 1);
}

TEST(TickValues, AreEmptyForAStepThatCannotWork)
{
    EXPECT_TRUE(tickValues(0, 10, 0).isEmpty());
    EXPECT_TRUE(tickValues(10, 0, 1).isEmpty());
    // This would take about 1e18 values, so none are returned.
    EXPECT_TRUE(tickValues(0, 1e12, 1e-6).isEmpty());
}

TEST(TickText, ShowsTheDecimalsTheStepNeeds)
{
    EXPECT_EQ(tickText(500, 100), "500");
    EXPECT_EQ(tickText(1000, 100), "1000");
    EXPECT_EQ(tickText(0.30000000000000004, 0.1), "0.3");
    EXPECT_EQ(tickText(1.5, 0.5), "1.5");
    EXPECT_EQ(tickText(0.05, 0.05), "0.05");
    // The step alone sets the decimals, and a value that rounds to zero loses its minus sign.
    EXPECT_EQ(tickText(-1e-17, 0.1), "0.0");
    EXPECT_EQ(tickText(-200, 100), "-200");
    // Whole steps: values a rounding off, a negative zero, beyond what an integer prints.
    EXPECT_EQ(tickText(299.99999999999994, 100), "300");
    EXPECT_EQ(tickText(-1e-13, 100), "0");
    EXPECT_EQ(tickText(-299.99999999999994, 100), "-300");
    EXPECT_EQ(tickText(2.5e15, 5e14), "2500000000000000");
}

} // namespace

/*
 * Runs the parser on whole argument lists and checks the resulting options, or that the list is
 * refused. The accepted lists each have a test of their own; the refused ones are rows of a table
 * that share one test body, so a new bad case needs only a new row.
 */
#include "bench/startup/probe_options.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace loomvane::bench {
namespace {

using Args = std::vector<std::string>;

TEST(ProbeOptions, CaptionThenProgramWithItsArguments)
{
    // "--runs 3" comes after the program and so belongs to it: the probe's own run count has to
    // stay at its default of 1.
    const ProbeOptions o = parseProbeOptions({"Loomvane", "/bin/prog", "--runs", "3"});
    EXPECT_EQ(o.target.caption, "Loomvane");
    EXPECT_EQ(o.target.command, (Args{"/bin/prog", "--runs", "3"}));
    EXPECT_EQ(o.runs, 1);
    EXPECT_EQ(o.warmups, 0);
    EXPECT_FALSE(o.baseline);
    EXPECT_FALSE(o.control);
}

TEST(ProbeOptions, RunsWarmupsBaselineAndTimeouts)
{
    // Zero is the least close timeout allowed, while --timeout needs at least 1.
    const ProbeOptions o =
        parseProbeOptions({"--runs", "7", "--warmup", "1", "--baseline", "Floor", "/bin/floor",
                           "--timeout", "3", "--close-timeout", "0", "Loomvane", "/bin/prog"});
    EXPECT_EQ(o.runs, 7);
    EXPECT_EQ(o.warmups, 1);
    ASSERT_TRUE(o.baseline);
    EXPECT_EQ(o.baseline->caption, "Floor");
    EXPECT_EQ(o.baseline->command, (Args{"/bin/floor"}));
    EXPECT_EQ(o.timeout, std::chrono::seconds(3));
    EXPECT_EQ(o.closeTimeout, std::chrono::seconds(0));
    EXPECT_EQ(o.target.command, (Args{"/bin/prog"}));
}

TEST(ProbeOptions, ComparedBuildsTakeTheTargetsCaptionAndANumberedName)
{
    // The baseline stands between the two compared builds to show that it takes no number, and the
    // caption they share comes only after both.
    const ProbeOptions o =
        parseProbeOptions({"--compare", "/old/prog", "--baseline", "Floor", "/bin/floor",
                           "--compare", "/older/prog", "Loomvane", "/bin/prog"});
    ASSERT_EQ(o.compared.size(), 2u);
    EXPECT_EQ(o.compared[0].command, (Args{"/old/prog"}));
    EXPECT_EQ(o.compared[1].command, (Args{"/older/prog"}));
    EXPECT_EQ(o.compared[0].caption, "Loomvane");
    EXPECT_EQ(o.compared[1].caption, "Loomvane");
    EXPECT_EQ(o.compared[0].name, "Compare1");
    EXPECT_EQ(o.compared[1].name, "Compare2");
    EXPECT_EQ(o.target.name, "Loomvane");
    EXPECT_EQ(o.baseline->name, "Floor");
}

TEST(ProbeOptions, DoubleDashEndsTheOptions)
{
    // Without the leading "--" this caption would be taken for an unknown option.
    const ProbeOptions o = parseProbeOptions({"--", "--odd caption", "/bin/prog"});
    EXPECT_EQ(o.target.caption, "--odd caption");
}

struct BadCase
{
    const char* name;
    Args args;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase.
void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadProbeOptions : public testing::TestWithParam<BadCase>
{
};

TEST_P(BadProbeOptions, AreRefused)
{
    // The exception type matters: main prints the usage text for std::invalid_argument only.
    EXPECT_THROW(parseProbeOptions(GetParam().args), std::invalid_argument);
}

// "A" and "b" fill the places of caption and program, so that such a row can fail only because of
// its options. BaselineWithoutProgram runs out of arguments at the second value, after the caption
// was taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadProbeOptions,
    testing::Values(BadCase{"Nothing", {}}, BadCase{"CaptionWithoutProgram", {"Loomvane"}},
                    BadCase{"ZeroRuns", {"--runs", "0", "A", "b"}},
                    BadCase{"RunsNotANumber", {"--runs", "many", "A", "b"}},
                    BadCase{"RunsWithTrailingText", {"--runs", "7x", "A", "b"}},
                    BadCase{"NegativeWarmup", {"--warmup", "-1", "A", "b"}},
                    BadCase{"ValueMissing", {"--runs"}},
                    BadCase{"BaselineWithoutProgram", {"--baseline", "Floor"}},
                    BadCase{"UnknownOption", {"--fast", "A", "b"}},
                    BadCase{"ControlWithRuns", {"--control", "--runs", "2", "A", "b"}},
                    BadCase{"ControlWithBaseline", {"--control", "--baseline", "F", "f", "A", "b"}},
                    BadCase{"CompareWithoutProgram", {"--compare"}},
                    BadCase{"ControlWithCompare", {"--control", "--compare", "c", "A", "b"}}),
    test::rowName<BadCase>);

} // namespace
} // namespace loomvane::bench

/*
 * Checks the order in which UnitSequence calls initialisers and finalisers. The functions append
 * to the shared trace string, which each test clears first. Each sequence lives in an inner block,
 * so its destructor has finalised the units before the last comparison.
 */
#include "runtime/unit_sequence.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace loomvane {
namespace {

std::string trace;

void initA()
{
    trace += "+a";
}
void finalA()
{
    trace += "-a";
}
void initB()
{
    trace += "+b";
}
void finalB()
{
    trace += "-b";
}
void initFails()
{
    throw std::runtime_error("no");
}

TEST(UnitSequence, InitialisesInOrderAndFinalisesInReverse)
{
    trace.clear();
    // Unit c shows that null functions are allowed.
    const Unit units[] = {{"a", initA, finalA}, {"b", initB, finalB}, {"c", nullptr, nullptr}};
    {
        UnitSequence sequence(units);
        sequence.initialize();
        EXPECT_EQ(trace, "+a+b");
    }
    EXPECT_EQ(trace, "+a+b-b-a");
}

TEST(UnitSequence, FailedStartFinalisesOnlyWhatWasInitialised)
{
    trace.clear();
    // The failing unit carries finalB, so a wrongly run finaliser would show up as "-b".
    const Unit units[] = {{"a", initA, finalA}, {"bad", initFails, finalB}, {"b", initB, finalB}};
    {
        UnitSequence sequence(units);
        EXPECT_THROW(sequence.initialize(), std::runtime_error);
    }
    EXPECT_EQ(trace, "+a-a");
}

} // namespace
} // namespace loomvane

/*
 * Turns the end of a run into a test result: it waits, prints a timing line, then compares the
 * exit with what was expected.
 */
#include "program_end.h"

#include "e2e_fixture.h"

#include <iostream>

namespace e2e {

testing::AssertionResult expectEnded(ProgramRun& program, const ExpectedEnd& expected)
{
    const auto exit = program.waitForExit(expected.within);
    if (!exit)
        return testing::AssertionFailure()
               << "still running " << std::chrono::duration<double>(expected.within).count()
               << " s after " << expected.after;
    std::cout << "[ ended    ] " << expected.name << ": " << describe(*exit) << ", "
              << secondsSince(expected.since) << " s after " << expected.after << std::endl;
    // These checks are non-fatal: a mismatch marks the test failed, yet the function still returns
    // success, so the caller's ASSERT_TRUE does not stop there.
    EXPECT_FALSE(exit->crashed) << describe(*exit);
    EXPECT_EQ(exit->exitCode, expected.exitCode) << describe(*exit);
    if (expected.standardError) {
        EXPECT_EQ(program.standardError().toStdString(), *expected.standardError);
    }
    return testing::AssertionSuccess();
}

} // namespace e2e

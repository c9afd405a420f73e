#pragma once

#include "program_run.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace e2e {

// How a run of the program is to end, and what its end follows.
struct ExpectedEnd
{
    std::string name;                            // the case, for the report line
    std::string after;                           // what the end follows, for messages: "the signal"
    std::chrono::steady_clock::time_point since; // when that was
    std::chrono::milliseconds within = std::chrono::seconds(10);
    int exitCode = 0;
    std::optional<std::string> standardError = {}; // the whole of it, when given
};

// Waits up to `within` for the run to end, prints how it ended and how long after, and checks that
// it ended by itself (no signal) with the exit code and, when given, the standard error. Fails when
// the run is still going at the end of the wait: ASSERT_TRUE on it ends the test there.
[[nodiscard]] testing::AssertionResult expectEnded(ProgramRun& program,
                                                   const ExpectedEnd& expected);

} // namespace e2e

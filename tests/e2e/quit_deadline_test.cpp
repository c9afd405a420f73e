// From the first SIGTERM on, a program that cannot end by itself (its start-up is stuck for
// good) ends with exit code 0 after the quit deadline: not before it, so that a program that
// can end has that long to clean up, and not much after it, nor later for further signals,
// which must not start the deadline again.
#include "e2e_fixture.h"
#include "tests/support/row_name.h"

#include <chrono>
#include <csignal>
#include <iostream>

namespace e2e {

using namespace std::chrono_literals;
namespace {

struct DeadlineCase
{
    const char* name;
    // Signals keep coming this often until the program has ended; zero: only the first one.
    std::chrono::milliseconds repeatEvery;
};

void PrintTo(const DeadlineCase& row, std::ostream* out)
{
    *out << row.name;
}

// The promise the README makes: half a second.
constexpr auto deadline = 500ms;
// Beyond the deadline, for the kernel to end the process and this test to see it end. Seen at
// most 0.018 s over 8 runs with a busy loop on each of the 9 cores the tests ran on, the
// machine's load at 18 to 20; the bound stays under the 0.9 s of a deadline moved to 0.9 s.
constexpr auto seenWithin = 350ms;

class QuitDeadlineTest : public LoomvaneDesktop, public ::testing::WithParamInterface<DeadlineCase>
{
};

TEST_P(QuitDeadlineTest, EndsWithExitCodeZeroOnTheDeadline)
{
    ProgramRun* program = launch([](ProgramRun& run) {
        run.setProgram(faultyProgramPath(), {QStringLiteral("start-up-hangs")});
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !program->running() || program->standardOutput().contains("stuck\n"); },
        20000));
    ASSERT_TRUE(program->running()) << program->standardError().toStdString();

    // Taken before the signal goes: the deadline cannot start earlier than this.
    const auto first = std::chrono::steady_clock::now();
    program->sendSignal(SIGTERM);
    std::optional<ProgramExit> exit;
    const auto repeat = GetParam().repeatEvery;
    while (!(exit = program->waitForExit(repeat > 0ms ? repeat : 10s)) &&
           std::chrono::steady_clock::now() - first < 10s)
        program->sendSignal(SIGTERM);
    const auto took = std::chrono::steady_clock::now() - first;
    ASSERT_TRUE(exit) << "still running 10 s after the first signal";
    std::cout << "[ ended    ] " << GetParam().name << ": " << describe(*exit) << ", "
              << std::chrono::duration<double>(took).count() << " s after the first signal"
              << std::endl;
    EXPECT_FALSE(exit->crashed) << describe(*exit);
    EXPECT_EQ(exit->exitCode, 0);
    EXPECT_GE(took, deadline) << "ended before the deadline: no time was left to clean up";
    EXPECT_LE(took, deadline + seenWithin) << "ended well after the deadline";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitDeadlineTest,
                         ::testing::Values(DeadlineCase{"OneSignal", 0ms},
                                           DeadlineCase{"SignalEvery50Ms", 50ms}),
                         loomvane::test::rowName<DeadlineCase>);

} // namespace
} // namespace e2e

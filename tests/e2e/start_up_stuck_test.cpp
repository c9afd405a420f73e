// SIGTERM ends the program with 0 within moments even while its start-up is stuck inside a
// library and never gets to read the signal: a session manager that has not answered yet, or a
// start-up that never ends (the faulty build's).
#include "child_process.h"
#include "e2e_fixture.h"
#include "program_end.h"
#include "session_manager/session_manager_process.h"
#include "tests/support/row_name.h"

#include <chrono>
#include <csignal>

namespace e2e {

using namespace std::chrono_literals;
namespace {

// Each row brings a program into one kind of stall, waits for a sign that it has got there, and
// only then sends SIGTERM and checks the end. The sign is the session manager's report of a
// connection in one row and the program's own output in the other. Both branches leave their run
// in `program`, so the signal and the check are shared.
enum class Stuck { SilentSessionManager, StartUpNeverEnds };

struct StuckCase
{
    const char* name;
    Stuck stuck;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const StuckCase& row, std::ostream* out)
{
    *out << row.name;
}

class StuckStartUpTest : public LoomvaneDesktop, public ::testing::WithParamInterface<StuckCase>
{
protected:
    // A fixture member, so it outlives the test body and TearDown(); the StartUpNeverEnds row
    // never starts it.
    SessionManagerProcess manager_;
};

TEST_P(StuckStartUpTest, SigtermEndsWithExitCodeZero)
{
    ProgramRun* program = nullptr;
    if (GetParam().stuck == Stuck::SilentSessionManager) {
        const QString error = manager_.start(SessionManagerProcess::Mode::Silent);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        program = launch([&](ProgramRun& run) {
            run.setVariable(QStringLiteral("SESSION_MANAGER"), manager_.address());
        });
        ASSERT_TRUE(program);
        // Without this wait the signal could arrive before the program reaches the session
        // manager, and the row would not test the stall.
        ASSERT_TRUE(manager_.waitFor("connecting", 20s)) << "the program never came";
    } else {
        program = launch([](ProgramRun& run) {
            run.setProgram(faultyProgramPath(), {QStringLiteral("start-up-hangs")});
        });
        ASSERT_TRUE(program);
        // An early exit also ends the wait, so it fails at once instead of after 20 s; the
        // running() check below tells it from a real stall.
        const bool stuck = QTest::qWaitFor(
            [&] { return !program->running() || program->standardOutput().contains("stuck\n"); },
            20000);
        ASSERT_TRUE(stuck && program->running()) << "never stuck, or ended\n"
                                                 << program->standardError().toStdString();
    }

    program->sendSignal(SIGTERM);
    // The 10 s count from the signal: a program that took 15 s to get stuck still has all of them.
    const auto sent = std::chrono::steady_clock::now();
    EXPECT_TRUE(expectEnded(*program, {.name = GetParam().name,
                                       .after = "the signal",
                                       .since = sent,
                                       .within = 10s,
                                       .exitCode = 0}));
}

INSTANTIATE_TEST_SUITE_P(Stalls, StuckStartUpTest,
                         ::testing::Values(StuckCase{"SilentSessionManager",
                                                     Stuck::SilentSessionManager},
                                           StuckCase{"StartUpNeverEnds", Stuck::StartUpNeverEnds}),
                         loomvane::test::rowName<StuckCase>);

} // namespace
} // namespace e2e

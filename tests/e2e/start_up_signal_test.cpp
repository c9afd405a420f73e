// A logout or a SIGTERM during start-up is kept and honoured as soon as the event loop can end:
// exit code 0, not the signal's default death, at every moment from the first lines of main.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"
#include "tests/support/row_name.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <chrono>
#include <csignal>

namespace e2e {

using namespace std::chrono_literals;
namespace {

enum class Moment {
    HandlersInPlace, // the moment the process catches the three signals: before Qt starts
    FirstWindowMade, // it has a window on the display, not necessarily mapped yet
    WindowMapped,    // its main window is mapped, not necessarily drawn
};

struct StartUpSignalCase
{
    const char* name;
    Moment moment;
    int signal;
};

void PrintTo(const StartUpSignalCase& row, std::ostream* out)
{
    *out << row.name;
}

class StartUpSignalTest : public LoomvaneDesktop,
                          public ::testing::WithParamInterface<StartUpSignalCase>
{
};

TEST_P(StartUpSignalTest, EndsWithExitCodeZero)
{
    ProgramRun* program = launch();
    ASSERT_TRUE(program);
    const Moment moment = GetParam().moment;
    bool reached = false;
    if (moment == Moment::HandlersInPlace) {
        reached = QTest::qWaitFor(
            [&] { return !program->running() || catchesQuitSignals(program->pid()); }, 20000);
    } else if (moment == Moment::FirstWindowMade) {
        reached = QTest::qWaitFor(
            [&] { return !program->running() || session_.hasWindowOf(program->pid()); }, 20000);
    } else {
        reached = XWindow::waitFor(session_, layout::caption, program->pid(), 20s).has_value();
    }
    ASSERT_TRUE(reached && program->running()) << "the moment never came, or the program ended";
    if (moment == Moment::HandlersInPlace) {
        EXPECT_EQ(caughtSignals(program->pid()) & (1ull << (SIGQUIT - 1)), 0u)
            << "SIGQUIT keeps its default action";
    }
    program->sendSignal(GetParam().signal);

    EXPECT_TRUE(expectEnded(*program, {.name = GetParam().name,
                                       .after = "the start",
                                       .since = program->startedAt(),
                                       .within = 20s,
                                       .exitCode = 0,
                                       .standardError = ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StartUpSignalTest,
    ::testing::Values(
        StartUpSignalCase{"SigtermAsTheHandlersAreInPlace", Moment::HandlersInPlace, SIGTERM},
        StartUpSignalCase{"SighupAsTheHandlersAreInPlace", Moment::HandlersInPlace, SIGHUP},
        StartUpSignalCase{"SigtermOnceTheFirstWindowIsMade", Moment::FirstWindowMade, SIGTERM},
        StartUpSignalCase{"SigtermAsTheWindowMaps", Moment::WindowMapped, SIGTERM}),
    loomvane::test::rowName<StartUpSignalCase>);

} // namespace
} // namespace e2e

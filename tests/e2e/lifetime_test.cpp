// The program's end: every way a window or a session is closed ends it with exit code 0.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"
#include "tests/support/row_name.h"

#include <chrono>
#include <csignal>

namespace e2e {

using namespace std::chrono_literals;
namespace {

// The first two go through the window and the X session, the other three are signals sent straight
// to the process.
enum class Ending { CloseRequest, AltF4, Terminate, Interrupt, HangUp };

struct CloseCase
{
    const char* name;
    Ending ending;
    // When true, the start button is clicked and one bar must show before the ending is asked for.
    bool feedRunning;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const CloseCase& row, std::ostream* out)
{
    *out << row.name;
}

class CloseTest : public LoomvaneDesktop, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(CloseTest, EndsWithExitCodeZero)
{
    ProgramRun* program = nullptr;
    const auto window = launchWindow(&program);
    ASSERT_TRUE(window);
    // Clicking alone does not prove the feed runs, so the test waits for a first bar; otherwise
    // the ending could arrive while the program is still idle.
    if (GetParam().feedRunning) {
        ASSERT_TRUE(window->click(centreOf(layout::startButton)));
        ASSERT_TRUE(waitForBarCount(
                        *window, [](int n) { return n >= 1; }, 10s)
                        .first);
    }

    // Taken before the ending is triggered, so the reported seconds include the trigger itself
    // and, for Alt+F4, the wait for the window to become active. The 10 s limit below starts only
    // when expectEnded is called.
    const auto asked = std::chrono::steady_clock::now();
    switch (GetParam().ending) {
    case Ending::CloseRequest:
        ASSERT_TRUE(window->requestClose());
        break;
    case Ending::AltF4:
        // openbox's own key binding, so the key must reach it with our window active.
        ASSERT_TRUE(window->waitUntilActive(10s));
        ASSERT_TRUE(window->typeKey(QStringLiteral("alt+F4")));
        break;
    case Ending::Terminate:
        program->sendSignal(SIGTERM);
        break;
    case Ending::Interrupt:
        program->sendSignal(SIGINT);
        break;
    case Ending::HangUp:
        program->sendSignal(SIGHUP);
        break;
    }

    // No standard error is given here, so its text is not compared.
    EXPECT_TRUE(expectEnded(*program, {.name = GetParam().name,
                                       .after = "the ending",
                                       .since = asked,
                                       .within = 10s,
                                       .exitCode = 0}));
}

// Close request and SIGHUP run both with and without the feed; Alt+F4 and SIGTERM only with it,
// SIGINT only without.
INSTANTIATE_TEST_SUITE_P(
    Endings, CloseTest,
    ::testing::Values(CloseCase{"CloseRequestWhileStopped", Ending::CloseRequest, false},
                      CloseCase{"CloseRequestWhileFeedRuns", Ending::CloseRequest, true},
                      CloseCase{"AltF4WhileFeedRuns", Ending::AltF4, true},
                      CloseCase{"SigtermWhileFeedRuns", Ending::Terminate, true},
                      CloseCase{"SigintWhileStopped", Ending::Interrupt, false},
                      CloseCase{"SighupWhileFeedRuns", Ending::HangUp, true},
                      CloseCase{"SighupWhileStopped", Ending::HangUp, false}),
    loomvane::test::rowName<CloseCase>);

} // namespace
} // namespace e2e

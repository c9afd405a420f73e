// The program's end: every way a window or a session is closed ends it with exit code 0.
#include "e2e_fixture.h"
#include "loomvane_window.h"

#include <chrono>
#include <csignal>
#include <iostream>

namespace e2e {

using namespace std::chrono_literals;
namespace {

enum class Ending { CloseRequest, AltF4, Terminate, Interrupt, HangUp };

struct CloseCase
{
    const char* name;
    Ending ending;
    bool feedRunning;
};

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
    if (GetParam().feedRunning) {
        ASSERT_TRUE(window->click(centreOf(layout::startButton)));
        ASSERT_TRUE(waitForBarCount(
                        *window, [](int n) { return n >= 1; }, 10s)
                        .first);
    }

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

    const auto exit = program->waitForExit(10s);
    ASSERT_TRUE(exit) << "still running 10 s later";
    std::cout << "[ ended    ] " << GetParam().name << ": " << describe(*exit) << std::endl;
    EXPECT_FALSE(exit->crashed) << describe(*exit);
    EXPECT_EQ(exit->exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CloseTest,
    ::testing::Values(CloseCase{"CloseRequestWhileStopped", Ending::CloseRequest, false},
                      CloseCase{"CloseRequestWhileFeedRuns", Ending::CloseRequest, true},
                      CloseCase{"AltF4WhileFeedRuns", Ending::AltF4, true},
                      CloseCase{"SigtermWhileFeedRuns", Ending::Terminate, true},
                      CloseCase{"SigintWhileStopped", Ending::Interrupt, false},
                      CloseCase{"SighupWhileFeedRuns", Ending::HangUp, true},
                      CloseCase{"SighupWhileStopped", Ending::HangUp, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e

// The program as a client of an X session manager (SESSION_MANAGER, through Qt's libSM): a
// logout ends it with 0, the manager's death leaves it running, and a manager that never
// answers holds its start-up back for a few seconds at most.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"
#include "session_manager/session_manager_process.h"

#include <chrono>
#include <csignal>
#include <iostream>

namespace e2e {

using namespace std::chrono_literals;
namespace {

class SessionManagerTest : public LoomvaneDesktop
{
protected:
    // Starts the manager and the program as its client.
    ProgramRun* launchUnder(SessionManagerProcess::Mode mode)
    {
        const QString error = manager_.start(mode);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        if (!error.isEmpty())
            return nullptr;
        return launch([&](ProgramRun& run) {
            run.setVariable(QStringLiteral("SESSION_MANAGER"), manager_.address());
        });
    }

    SessionManagerProcess manager_;
};

TEST_F(SessionManagerTest, LogoutEndsWithExitCodeZero)
{
    ProgramRun* program = launchUnder(SessionManagerProcess::Mode::Answering);
    ASSERT_TRUE(program);
    ASSERT_TRUE(manager_.waitFor("registered", 20s)) << manager_.events().toStdString();
    ASSERT_TRUE(waitForWindow(*program));

    manager_.tell("logout");
    ASSERT_TRUE(expectEnded(*program, {.name = "Logout",
                                       .after = "the logout",
                                       .since = std::chrono::steady_clock::now(),
                                       .within = 10s,
                                       .exitCode = 0,
                                       .standardError = ""}))
        << manager_.events().toStdString();
    EXPECT_TRUE(manager_.waitFor("save-yourself-done", 5s)) << manager_.events().toStdString();
}

// libICE's default handler would end the program with exit(1) the moment the manager goes.
TEST_F(SessionManagerTest, RunsOnWhenTheManagerDies)
{
    ProgramRun* program = launchUnder(SessionManagerProcess::Mode::Answering);
    ASSERT_TRUE(program);
    ASSERT_TRUE(manager_.waitFor("registered", 20s)) << manager_.events().toStdString();
    const auto window = waitForWindow(*program);
    ASSERT_TRUE(window);

    manager_.tell("die");
    ASSERT_TRUE(manager_.waitForEnd(10s));
    // Still at work: the feed starts and a bar comes.
    ASSERT_TRUE(window->click(centreOf(layout::startButton)));
    const auto [barCame, seen] = waitForBarCount(
        *window, [](int n) { return n >= 1; }, 10s);
    ASSERT_TRUE(barCame && program->running()) << "bars seen: " << seen << "\n"
                                               << program->standardError().toStdString();

    ASSERT_TRUE(window->requestClose());
    EXPECT_TRUE(expectEnded(*program, {.name = "ManagerDied",
                                       .after = "the close request",
                                       .since = std::chrono::steady_clock::now(),
                                       .within = 10s,
                                       .exitCode = 0,
                                       .standardError = ""}));
}

TEST_F(SessionManagerTest, SilentManagerHoldsTheWindowBackOnlyAFewSeconds)
{
    ProgramRun* program = launchUnder(SessionManagerProcess::Mode::Silent);
    ASSERT_TRUE(program);
    ASSERT_TRUE(manager_.waitFor("connecting", 20s)) << manager_.events().toStdString();
    const auto window = waitForWindow(*program);
    ASSERT_TRUE(window) << "no window while the manager stays silent";
    std::cout << "[ shown    ] the window " << secondsSince(program->startedAt())
              << " s after the start" << std::endl;
    EXPECT_EQ(program->standardError().toStdString(),
              "loomvane: the session manager (" + manager_.address().toStdString() +
                  ") does not answer; going on without it\n");

    ASSERT_TRUE(window->requestClose());
    EXPECT_TRUE(expectEnded(*program, {.name = "SilentManager",
                                       .after = "the close request",
                                       .since = std::chrono::steady_clock::now(),
                                       .within = 10s,
                                       .exitCode = 0}));
}

} // namespace
} // namespace e2e

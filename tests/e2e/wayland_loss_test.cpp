// The Wayland compositor going away ends the program as the X server's does: exit code 1, no
// crash and no core file, one line on standard error naming the display.
#include "e2e_fixture.h"
#include "program_end.h"
#include "wayland_session.h"

#include <QDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

namespace e2e {

using namespace std::chrono_literals;
namespace {

TEST(WaylandLoss, CompositorKilledWhileTheWindowShows)
{
    if (!WaylandSession::compositorInstalled())
        GTEST_SKIP() << "weston with its headless backend is not installed";
    WaylandSession session;
    const QString error = session.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QString cores = session.scratchPath(QStringLiteral("cores"));
    QDir().mkpath(cores);
    ProgramRun program(session.clientEnvironment(), session.scratchPath(QStringLiteral("program")));
    program.allowCoreFileIn(cores);
    ASSERT_EQ(program.start().toStdString(), "");

    ASSERT_TRUE(
        QTest::qWaitFor(
            [&] { return !program.running() || connectedToTheCompositor(program.pid()); }, 20000) &&
        program.running())
        << "never connected:\n"
        << program.standardError().toStdString() << session.log().toStdString();
    // Long enough for the window to be made and shown, with the program running all along.
    ASSERT_TRUE(!QTest::qWaitFor([&] { return !program.running(); }, 1500))
        << program.standardError().toStdString();

    ASSERT_TRUE(session.killCompositor(SIGKILL));
    const auto gone = std::chrono::steady_clock::now();
    ASSERT_TRUE(expectEnded(
        program, {.name = "WaylandCompositorKilled",
                  .after = "the compositor ended",
                  .since = gone,
                  .within = 20s,
                  .exitCode = 1,
                  .standardError = "loomvane: lost the connection to the Wayland display " +
                                   session.socketName().toStdString() + "; ending\n"}));
    EXPECT_TRUE(QDir(cores).entryList({QStringLiteral("core*")}, QDir::Files).isEmpty());
}

} // namespace
} // namespace e2e

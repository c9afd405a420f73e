// Closing the window ends the program with exit code 0 on a Wayland compositor under load: a
// loaded machine once left Qt's Wayland teardown waiting for ever (and SIGTERM with it). A few
// runs each; a loop of many is for the hand.
#include "child_process.h"
#include "e2e_fixture.h"
#include "program_end.h"
#include "tests/support/row_name.h"
#include "wayland_session.h"

#include <QTest>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
namespace {

// Load where it matters and nowhere else: this process, and so every child it starts from now
// on (the compositor, the program, the loops), keeps to one core, which two busy loops share
// with them. The loops are ended by PID and the process's cores given back when it goes.
class BusyCore
{
public:
    BusyCore()
    {
        if (sched_getaffinity(0, sizeof cores_, &cores_) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &cores_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
        for (int i = 0; i < 2; ++i) {
            auto loop = std::make_unique<QProcess>();
            prepareChild(*loop);
            loop->start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            loops_.push_back(std::move(loop));
        }
    }
    ~BusyCore()
    {
        for (auto& loop : loops_)
            signalAndWait(*loop, SIGKILL);
        if (pinned_)
            sched_setaffinity(0, sizeof cores_, &cores_);
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

private:
    cpu_set_t cores_{};
    bool pinned_ = false;
    std::vector<std::unique_ptr<QProcess>> loops_;
};

enum class Ending { CloseRequest, Terminate };

struct WaylandCloseCase
{
    const char* name;
    WaylandSession::Compositor compositor;
    Ending ending;
};

void PrintTo(const WaylandCloseCase& row, std::ostream* out)
{
    *out << row.name;
}

class WaylandCloseTest : public ::testing::TestWithParam<WaylandCloseCase>
{
};

constexpr int runs = 3;

TEST_P(WaylandCloseTest, EndsWithExitCodeZeroUnderLoad)
{
    const WaylandCloseCase& row = GetParam();
    if (!WaylandSession::compositorInstalled(row.compositor))
        GTEST_SKIP() << row.name << ": the compositor is not installed or cannot run here";
    const BusyCore load; // first, so that the compositor shares the core too
    WaylandSession session(row.compositor);
    const QString error = session.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    for (int run = 1; run <= runs; ++run) {
        ProgramRun program(session.clientEnvironment(),
                           session.scratchPath(QStringLiteral("program%1").arg(run)));
        ASSERT_EQ(program.start().toStdString(), "");
        const bool shown = QTest::qWaitFor(
            [&] {
                if (!program.running())
                    return true;
                return row.compositor == WaylandSession::Compositor::Sway
                           ? session.hasWindowOf(program.pid())
                           : connectedToTheCompositor(program.pid());
            },
            30000);
        ASSERT_TRUE(shown && program.running())
            << "run " << run << ": no window\n"
            << program.standardError().toStdString() << session.log().toStdString();
        // The window is made and shown with the program running all along.
        ASSERT_FALSE(QTest::qWaitFor([&] { return !program.running(); }, 500))
            << program.standardError().toStdString();

        if (row.ending == Ending::CloseRequest)
            ASSERT_TRUE(session.requestClose(program.pid()));
        else
            program.sendSignal(SIGTERM);
        ASSERT_TRUE(expectEnded(program, {.name = row.name,
                                          .after = "the request of run " + std::to_string(run),
                                          .since = std::chrono::steady_clock::now(),
                                          .within = 10s,
                                          .exitCode = 0,
                                          .standardError = ""}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, WaylandCloseTest,
    ::testing::Values(WaylandCloseCase{"SwayCloseRequest", WaylandSession::Compositor::Sway,
                                       Ending::CloseRequest},
                      WaylandCloseCase{"WestonSigterm", WaylandSession::Compositor::Weston,
                                       Ending::Terminate}),
    loomvane::test::rowName<WaylandCloseCase>);

} // namespace
} // namespace e2e

// On an 8-bit PseudoColor screen, where Qt cannot paint, the program runs and ends as usual and
// says so once, not on every paint.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"

#include <QTest>
#include <chrono>
#include <csignal>

namespace e2e {

using namespace std::chrono_literals;
namespace {

class LowColorDesktop : public LoomvaneDesktop
{
protected:
    void SetUp() override
    {
        session_.setDepth(8);
        LoomvaneDesktop::SetUp();
    }
};

TEST_F(LowColorDesktop, AtMostOneLineOnStandardErrorWhileTheFeedRuns)
{
    ProgramRun* program = launch();
    ASSERT_TRUE(program);
    const auto window = XWindow::waitFor(session_, layout::caption, program->pid(), 20s);
    ASSERT_TRUE(window) << "no window appeared";
    ASSERT_TRUE(window->click(centreOf(layout::startButton)));
    // Four ticks, each of which repainted the chart and printed 16 lines.
    EXPECT_TRUE(!QTest::qWaitFor([&] { return !program->running(); }, 4500)) << "the program ended";

    program->sendSignal(SIGTERM);
    ASSERT_TRUE(expectEnded(*program, {.name = "LowColor",
                                       .after = "SIGTERM",
                                       .since = std::chrono::steady_clock::now(),
                                       .within = 20s,
                                       .exitCode = 0}));
    const QByteArray err = program->standardError();
    EXPECT_LE(err.count('\n'), 1) << "standard error:\n" << err.toStdString();
    EXPECT_TRUE(err.isEmpty() || err.startsWith("loomvane: ")) << err.toStdString();
}

} // namespace
} // namespace e2e

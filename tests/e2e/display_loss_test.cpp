// The X server going away at any moment (killed, or shut down) ends the program in order:
// exit code 1, no crash and no core file, and one line on standard error naming the display.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <chrono>
#include <csignal>
#include <iostream>

namespace e2e {

using namespace std::chrono_literals;
namespace {

enum class Moment {
    BeforeTheWindowMaps, // stopped as soon as its first window exists, resumed once X is gone
    BeforeStart,
    FeedRunning,
    Stopped,
    ErrorBoxOpen,    // an error box open while the feed runs (the faulty build)
    StartUpErrorBox, // the "Application Error" box of a failed start-up (the faulty build)
};

struct LossCase
{
    const char* name;
    Moment moment;
    int serverSignal;
};

void PrintTo(const LossCase& row, std::ostream* out)
{
    *out << row.name;
}

// What the kernel does with a core dump; a pipe sends it elsewhere than the working folder.
QString corePattern()
{
    QFile file(QStringLiteral("/proc/sys/kernel/core_pattern"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

class DisplayLossTest : public LoomvaneDesktop, public ::testing::WithParamInterface<LossCase>
{
protected:
    // Brings the program to the row's moment; false (with a failure) when it cannot get there.
    bool reachMoment(ProgramRun*& program);
    bool waitForBox(ProgramRun& program, const QString& caption)
    {
        if (XWindow::waitFor(session_, caption, program.pid(), 20s))
            return true;
        ADD_FAILURE() << "no box captioned \"" << caption.toStdString() << "\" appeared";
        return false;
    }

    QString cores_;
};

bool DisplayLossTest::reachMoment(ProgramRun*& program)
{
    cores_ = session_.scratchPath(QStringLiteral("cores"));
    QDir().mkpath(cores_);
    const Moment moment = GetParam().moment;
    program = launch([&](ProgramRun& run) {
        run.allowCoreFileIn(cores_);
        if (moment == Moment::ErrorBoxOpen)
            run.setProgram(faultyProgramPath(), {QStringLiteral("error-box-at-first-tick")});
        if (moment == Moment::StartUpErrorBox)
            run.setProgram(faultyProgramPath(), {QStringLiteral("start-up-fails")});
    });
    if (!program)
        return false;
    switch (moment) {
    case Moment::BeforeTheWindowMaps: {
        const bool hasWindow = QTest::qWaitFor(
            [&] { return !program->running() || session_.hasWindowOf(program->pid()); }, 20000);
        program->sendSignal(SIGSTOP);
        if (!hasWindow || !program->running())
            ADD_FAILURE() << "the program made no window, or ended";
        return hasWindow;
    }
    case Moment::StartUpErrorBox:
        return waitForBox(*program, QStringLiteral("Application Error"));
    default:
        break;
    }
    const auto window = waitForWindow(*program);
    if (!window)
        return false;
    if (moment == Moment::BeforeStart)
        return true;
    if (!window->click(centreOf(layout::startButton)))
        return false;
    if (moment == Moment::ErrorBoxOpen)
        return waitForBox(*program, QStringLiteral("Loomvane_faulty"));
    if (!waitForBarCount(
             *window, [](int n) { return n >= 1; }, 10s)
             .first) {
        ADD_FAILURE() << "the feed never showed a bar";
        return false;
    }
    if (moment == Moment::Stopped)
        return window->click(centreOf(layout::stopButton));
    return true;
}

TEST_P(DisplayLossTest, EndsWithOneLineAndExitCodeOneWithoutACore)
{
    ProgramRun* program = nullptr;
    ASSERT_TRUE(reachMoment(program));

    ASSERT_TRUE(session_.killServer(GetParam().serverSignal)) << "the X server did not end";
    const auto gone = std::chrono::steady_clock::now();
    if (GetParam().moment == Moment::BeforeTheWindowMaps)
        program->sendSignal(SIGCONT);
    ASSERT_TRUE(
        expectEnded(*program, {.name = GetParam().name,
                               .after = "the X server ended",
                               .since = gone,
                               .within = 20s,
                               .exitCode = 1,
                               .standardError = "loomvane: lost the connection to the X display " +
                                                session_.display().toStdString() + "; ending\n"}));
    const QStringList cores = QDir(cores_).entryList({QStringLiteral("core*")}, QDir::Files);
    EXPECT_TRUE(cores.isEmpty()) << "core files: " << cores.join(u' ').toStdString();
    if (corePattern().startsWith(u'|'))
        std::cout << "[ note     ] core dumps go to " << corePattern().toStdString()
                  << ", so only the exit status shows a crash" << std::endl;
    EXPECT_TRUE(program->standardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DisplayLossTest,
    ::testing::Values(LossCase{"BeforeTheWindowMaps", Moment::BeforeTheWindowMaps, SIGKILL},
                      LossCase{"BeforeStartServerKilled", Moment::BeforeStart, SIGKILL},
                      LossCase{"BeforeStartServerShutDown", Moment::BeforeStart, SIGTERM},
                      LossCase{"FeedRunningServerKilled", Moment::FeedRunning, SIGKILL},
                      LossCase{"FeedRunningServerShutDown", Moment::FeedRunning, SIGTERM},
                      LossCase{"StoppedServerKilled", Moment::Stopped, SIGKILL},
                      LossCase{"ErrorBoxOpenServerKilled", Moment::ErrorBoxOpen, SIGKILL},
                      LossCase{"StartUpErrorBoxServerKilled", Moment::StartUpErrorBox, SIGKILL}),
    loomvane::test::rowName<LossCase>);

} // namespace
} // namespace e2e

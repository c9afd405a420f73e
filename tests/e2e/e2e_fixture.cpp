/*
 * Gives each test an X server of its own, runs programs on it and waits until their windows can be
 * used. SetUp starts the session, launch adds a ProgramRun to runs_ and starts it, and
 * waitForWindow then finds its window and holds the test back until the controls are drawn, after
 * which bars can read the chart. Failures on the way are recorded here, and the caller gets a null
 * pointer or an empty optional. TearDown uses the runs kept in runs_ to report on every program
 * when a test has failed.
 */
#include "e2e_fixture.h"

#include "loomvane_window.h"

#include <QStandardPaths>
#include <QTest>
#include <chrono>
#include <iostream>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// Generous: under a parallel CTest run on a busy machine start-up can take a while.
constexpr auto windowTimeout = 20s;

// The window tree, and for each of the program's windows whether it is mapped and managed: a
// window that never showed is told apart from one never made.
std::string windowReport(const XSession& session, qint64 pid)
{
    std::string report =
        session.tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
            .out.toStdString();
    const QByteArray ids =
        session
            .tool(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)})
            .out;
    for (const QByteArray& id : ids.split('\n')) {
        // The output ends with a newline, so splitting it leaves an empty last piece.
        if (id.trimmed().isEmpty())
            continue;
        const QString window = QString::fromLatin1(id.trimmed());
        const QByteArray info =
            session.tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).out;
        // A window can vanish between the search and this query; then there is no such line,
        // indexOf gives -1 and the report says "gone".
        const qsizetype at = info.indexOf("Map State:");
        report += "window " + window.toStdString() + ": " +
                  (at < 0 ? std::string("gone")
                          : info.mid(at, info.indexOf('\n', at) - at).toStdString()) +
                  "; " +
                  session
                      .tool(QStringLiteral("xprop"),
                            {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")})
                      .out.trimmed()
                      .toStdString() +
                  '\n';
    }
    return report;
}

// Where each thread of a program that is still running stands, when gdb is there to tell: an
// end that never came, or a window that never showed, is told apart from a slow one.
std::string threadReport(ProgramRun& run)
{
    // gdb can attach only to a live process, and without gdb the report simply does without this
    // part.
    if (!run.running() || QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        return {};
    // -nx keeps the user's gdb start-up files out, and -batch makes gdb leave after the command.
    // If it takes longer than 30 s, runTool kills it and returns no output, so only the heading is
    // reported.
    const ToolResult gdb = runTool(QStringLiteral("gdb"),
                                   {QStringLiteral("-batch"), QStringLiteral("-nx"),
                                    QStringLiteral("-p"), QString::number(run.pid()),
                                    QStringLiteral("-ex"), QStringLiteral("thread apply all bt")},
                                   QProcessEnvironment::systemEnvironment(), 30s);
    QByteArray stacks;
    // Keeps the thread headings and the stack frames, and drops gdb's other messages.
    for (const QByteArray& line : gdb.out.split('\n'))
        if (line.startsWith("Thread ") || line.startsWith('#'))
            stacks += line + '\n';
    return "--- its threads:\n" + stacks.toStdString();
}

} // namespace

void LoomvaneDesktop::SetUp()
{
    // Skipping returns from SetUp at once, and GoogleTest then does not run the test's body.
    if (!XSession::serverInstalled())
        GTEST_SKIP() << "Xvfb is not installed, so there is no X server to run the program on";
    const QString error = session_.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

void LoomvaneDesktop::TearDown()
{
    // True after non-fatal failures as well, such as those added by ADD_FAILURE in the helpers
    // below.
    if (!HasFailure())
        return;
    for (const auto& run : runs_)
        std::cerr << "--- program " << run->pid() << " stderr:\n"
                  << run->standardError().toStdString() << "--- its windows:\n"
                  << windowReport(session_, run->pid()) << threadReport(*run);
    std::cerr << session_.logs().toStdString() << std::endl;
}

// An empty path leaves the program that ProgramRun has by default.
ProgramRun* LoomvaneDesktop::launch(const QString& program)
{
    return launch([&](ProgramRun& run) {
        if (!program.isEmpty())
            run.setProgram(program, {});
    });
}

ProgramRun* LoomvaneDesktop::launch(const std::function<void(ProgramRun&)>& settings)
{
    QProcessEnvironment env = session_.clientEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Counted before the new run is added, so the first program gets "program-1" and each run has
    // a folder of its own.
    const QString logs = session_.scratchPath(QStringLiteral("program-%1").arg(runs_.size() + 1));
    // Stored before it is started, so that TearDown also reports on a program that failed to
    // start.
    runs_.push_back(std::make_unique<ProgramRun>(env, logs));
    // The settings must come before start(), since they choose which program is run.
    if (settings)
        settings(*runs_.back());
    const QString error = runs_.back()->start();
    if (!error.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    // runs_ keeps ownership. Later launches do not move the object, as the list holds only
    // pointers to it.
    return runs_.back().get();
}

// The two waits each have the full windowTimeout, so a failing call can take about 40 s. Each kind
// of failure is recorded with its own message.
std::optional<XWindow> LoomvaneDesktop::waitForWindow(ProgramRun& program, const QRect& drawnArea)
{
    auto window = XWindow::waitFor(session_, layout::caption, program.pid(), windowTimeout);
    if (!window) {
        ADD_FAILURE() << "no window captioned \"" << layout::caption.toStdString()
                      << "\" appeared within " << windowTimeout.count() << " s"
                      << (program.running() ? "" : "; the program has ended");
        return std::nullopt;
    }
    // Mapped is not yet drawn; clicks and screenshots need the controls on the screen.
    const bool drawn = QTest::qWaitFor(
        [&] {
            // A screenshot that fails counts as not yet drawn and is tried again until the time is
            // up.
            const auto shot = window->screenshot();
            return shot && isDrawn(*shot, drawnArea);
        },
        int(std::chrono::milliseconds(windowTimeout).count()));
    if (!drawn) {
        ADD_FAILURE() << "the window never drew its controls";
        return std::nullopt;
    }
    return window;
}

std::optional<XWindow> LoomvaneDesktop::launchWindow(ProgramRun** program)
{
    ProgramRun* run = launch();
    // Set before the wait, so the caller can still look at the program when no window comes; null
    // when the launch failed.
    if (program)
        *program = run;
    return run ? waitForWindow(*run) : std::nullopt;
}

// No value means that the screenshot failed, while an empty list means a chart without visible
// bars.
std::optional<std::vector<SeenBar>> LoomvaneDesktop::bars(const XWindow& window)
{
    const auto shot = window.screenshot();
    if (!shot)
        return std::nullopt;
    return readBars(*shot, layout::chart);
}

// The moment must come from the steady clock too, which does not jump when the system time is
// changed.
double secondsSince(std::chrono::steady_clock::time_point moment)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - moment).count();
}

} // namespace e2e

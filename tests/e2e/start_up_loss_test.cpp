// The X server going away at any instant of start-up ends the program as it does later: exit
// code 1, no crash, no core file and one line on standard error, which says the display was
// lost (or, when the server had gone before the program could reach it, that no window can
// be opened on that display), never Xlib's line or the first complaint Qt made on the way.
// The same for each way of naming the display: ":N", "unix:N", and "127.0.0.1:N" over TCP (as
// ssh's forwarding or a thin client give it).
#include "e2e_fixture.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
namespace {

// Whether an X server serves this display now: its socket is in the kernel's table, by name.
bool displayServed(const QString& display)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray socket = "/tmp/.X11-unix/X" + display.mid(1).toUtf8();
    for (const QByteArray& line : table.readAll().split('\n'))
        if (line.endsWith(" " + socket) || line.endsWith(" @" + socket))
            return true;
    return false;
}

// A way of naming the session's display in DISPLAY: the prefix goes before ":N".
struct DisplayForm
{
    const char* name;
    const char* prefix;
};

const DisplayForm displayForms[] = {{"Local", ""}, {"Unix", "unix"}, {"Tcp", "127.0.0.1"}};

QString displayName(const XSession& session, const DisplayForm& form)
{
    return QLatin1String(form.prefix) + session.display();
}

std::string lostLine(const QString& display)
{
    return "loomvane: lost the connection to the X display " + display.toStdString() + "; ending\n";
}

// What was wrong with a run's end; empty when it ended as promised, and then `kind` says how:
// the line it wrote, the display's name as ":N".
std::string judge(const std::optional<ProgramExit>& exit, const QByteArray& err,
                  const XSession& session, const QString& display, const QString& cores,
                  std::string& kind)
{
    if (!exit) {
        // Parallel tests start X servers on the first free number: one may have taken this
        // display before the program reached it, and the program runs there, as it should.
        if (displayServed(session.display())) {
            kind = "still running, on another X server that took the display's number";
            return {};
        }
        return "still running 20 s after the X server ended";
    }
    if (exit->crashed)
        return describe(*exit);
    if (exit->exitCode != 1)
        return describe(*exit);
    if (!QDir(cores).entryList({QStringLiteral("core*")}, QDir::Files).isEmpty())
        return "left a core file";
    const bool oneLine = err.endsWith('\n') && err.count('\n') == 1;
    const bool cannotOpen = oneLine && err.startsWith("loomvane: cannot open a window: ") &&
                            err.contains(display.toUtf8());
    kind = QString::fromLocal8Bit(err.trimmed())
               .replace(session.display(), QStringLiteral(":N"))
               .toStdString();
    if (err.toStdString() == lostLine(display) || cannotOpen)
        return {};
    return "standard error: \"" + err.toStdString() + "\"";
}

// CI meets each stage of start-up a few times; LOOMVANE_E2E_START_UP_KILLS sets a long run.
int runCount()
{
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("LOOMVANE_E2E_START_UP_KILLS", &ok);
    return ok && runs > 0 ? runs : 24;
}

void PrintTo(const DisplayForm& row, std::ostream* out)
{
    *out << row.name;
}

class StartUpLoss : public ::testing::TestWithParam<DisplayForm>
{
};

TEST_P(StartUpLoss, ServerEndingAtRandomInstantsEndsEveryRunWithExitCodeOneAndOneLine)
{
    if (!XSession::serverInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> instant(0, 300);
    std::map<std::string, int> tally;
    const int runs = runCount();
    for (int run = 1; run <= runs; ++run) {
        XSession session;
        session.setListenTcp(true);
        const QString error = session.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QString cores = session.scratchPath(QStringLiteral("cores"));
        QDir().mkpath(cores);
        QProcessEnvironment env = session.clientEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString display = displayName(session, GetParam());
        env.insert(QStringLiteral("DISPLAY"), display);
        ProgramRun program(env, session.scratchPath(QStringLiteral("program")));
        program.allowCoreFileIn(cores);
        ASSERT_EQ(program.start().toStdString(), "");
        const auto after = std::chrono::milliseconds(instant(random));
        const int signal = run % 2 ? SIGKILL : SIGTERM; // killed, or shut down
        // Not a wait for a state: the instant itself is what the test varies.
        std::this_thread::sleep_until(program.startedAt() + after);
        ASSERT_TRUE(session.killServer(signal)) << "the X server did not end";
        const auto exit = program.waitForExit(20s);
        std::string kind;
        const std::string fault =
            judge(exit, program.standardError(), session, display, cores, kind);
        EXPECT_EQ(fault, "") << "run " << run << " of " << runs << " (seed " << seed
                             << "), X server " << (signal == SIGKILL ? "killed" : "shut down")
                             << " " << after.count() << " ms after the start";
        std::string outcome = fault;
        if (fault.empty())
            outcome = exit ? "exit code 1, no signal, no core: " + kind : kind;
        ++tally[outcome];
    }
    std::cout << "[ tally    ] " << GetParam().name << ": " << runs << " runs, seed " << seed << ":"
              << std::endl;
    for (const auto& [outcome, count] : tally)
        std::cout << "[ tally    ] " << count << " x " << outcome << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Displays, StartUpLoss, ::testing::ValuesIn(displayForms),
                         loomvane::test::rowName<DisplayForm>);

// Faults inside start-up, sent while the program is held at a moment its fault handler is in
// place: with the X server gone they are the display's loss, with it there they are a crash.
struct FaultCase
{
    std::string name;
    bool serverGone;
    DisplayForm display;
};

std::vector<FaultCase> faultCases()
{
    std::vector<FaultCase> rows;
    for (const DisplayForm& form : displayForms)
        for (const bool gone : {true, false})
            rows.push_back({std::string(gone ? "Gone" : "There") + form.name, gone, form});
    return rows;
}

void PrintTo(const FaultCase& row, std::ostream* out)
{
    *out << row.name;
}

// A field of /proc/<pid>/status ("SigCgt", "State"), trimmed; empty when it cannot be read.
QByteArray processStatus(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

bool bitSet(const QByteArray& mask, int signal)
{
    return (mask.toULongLong(nullptr, 16) >> (signal - 1)) & 1;
}

class StartUpFaultTest : public LoomvaneDesktop, public ::testing::WithParamInterface<FaultCase>
{
protected:
    void SetUp() override
    {
        session_.setListenTcp(true);
        LoomvaneDesktop::SetUp();
    }
    // Starts the program and stops it while it catches faults during start-up; null when the
    // moment never came. Sets sanitized_ when the program catches faults before its quit
    // signals (a sanitizer's handler), so that the moment cannot be told.
    ProgramRun* stopInStartUp(const QString& cores);
    bool sanitized_ = false;
};

ProgramRun* StartUpFaultTest::stopInStartUp(const QString& cores)
{
    const QString program = QFileInfo(programPath()).canonicalFilePath();
    // The window lasts some 20 ms; a try that misses it is not the fault's.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ProgramRun* run = launch([&](ProgramRun& r) {
            r.setVariable(QStringLiteral("DISPLAY"), displayName(session_, GetParam().display));
            if (!cores.isEmpty())
                r.allowCoreFileIn(cores);
        });
        if (!run)
            return nullptr;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        auto nextWindowLook = std::chrono::steady_clock::now() + 100ms;
        while (run->running() && std::chrono::steady_clock::now() < deadline) {
            // A window of its own: start-up has gone past the moment. Seldom looked for, as
            // it takes a tool's run.
            if (std::chrono::steady_clock::now() >= nextWindowLook) {
                if (session_.hasWindowOf(run->pid()))
                    break;
                nextWindowLook = std::chrono::steady_clock::now() + 100ms;
            }
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(run->pid())).canonicalFilePath() !=
                program)
                continue; // not yet past exec
            const QByteArray caught = processStatus(run->pid(), "SigCgt");
            // The program's own fault handler comes after its quit handlers.
            if (bitSet(caught, SIGSEGV) && !bitSet(caught, SIGTERM)) {
                sanitized_ = true;
                return nullptr;
            }
            if (!bitSet(caught, SIGSEGV))
                continue;
            run->sendSignal(SIGSTOP);
            const bool stopped = QTest::qWaitFor(
                [&] { return processStatus(run->pid(), "State").startsWith('T'); }, 10000);
            if (stopped && bitSet(processStatus(run->pid(), "SigCgt"), SIGSEGV))
                return run;
            break; // start-up ended between the look and the stop
        }
        run->sendSignal(SIGCONT);
        run->sendSignal(SIGKILL);
        run->waitForExit(10s);
    }
    return nullptr;
}

TEST_P(StartUpFaultTest, EndsAsTheDisplaysLossOnlyWhenTheServerHasGone)
{
    const QString cores = GetParam().serverGone ? session_.scratchPath(QStringLiteral("cores"))
                                                : QString(); // a crash's core is not wanted
    if (!cores.isEmpty())
        QDir().mkpath(cores);
    ProgramRun* program = stopInStartUp(cores);
    if (sanitized_)
        GTEST_SKIP() << "a sanitizer catches faults from the start, so the moment is hidden";
    ASSERT_TRUE(program) << "never caught the program inside its start-up";
    if (GetParam().serverGone) {
        ASSERT_TRUE(session_.killServer(SIGKILL)) << "the X server did not end";
    }
    program->sendSignal(SIGSEGV);
    program->sendSignal(SIGCONT);
    const auto exit = program->waitForExit(20s);
    ASSERT_TRUE(exit) << "still running 20 s later";
    std::cout << "[ ended    ] " << GetParam().name << ": " << describe(*exit) << std::endl;
    if (!GetParam().serverGone) {
        EXPECT_EQ(exit->signal(), SIGSEGV) << describe(*exit);
        return;
    }
    EXPECT_FALSE(exit->crashed) << describe(*exit);
    EXPECT_EQ(exit->exitCode, 1);
    EXPECT_TRUE(QDir(cores).entryList({QStringLiteral("core*")}, QDir::Files).isEmpty());
    EXPECT_EQ(program->standardError().toStdString(),
              lostLine(displayName(session_, GetParam().display)));
}

INSTANTIATE_TEST_SUITE_P(Server, StartUpFaultTest, ::testing::ValuesIn(faultCases()),
                         loomvane::test::rowName<FaultCase>);

} // namespace
} // namespace e2e

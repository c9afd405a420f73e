// The program as a client of an X session manager (SESSION_MANAGER, through Qt's libSM): a
// logout ends it with 0, the manager's death leaves it running (and idle), and a manager that
// stops answering at any stage holds its start-up back for the patience, two seconds, and no
// more.
#include "e2e_fixture.h"
#include "loomvane_window.h"
#include "program_end.h"
#include "session_manager/session_manager_process.h"
#include "tests/support/row_name.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace e2e {

using namespace std::chrono_literals;
namespace {

// The CPU time a process has used so far, from /proc; negative when it cannot be read.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(fields[11].toLongLong() + fields[12].toLongLong()); // utime, stime
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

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
    // Idle but for a tick a second: a notifier left on the dead connection would spin.
    const double cpuBefore = cpuSeconds(program->pid());
    const auto wallBefore = std::chrono::steady_clock::now();
    QTest::qWait(3000); // the span measured over, not a wait for a state
    const double cpu = cpuSeconds(program->pid()) - cpuBefore;
    const double wall = secondsSince(wallBefore);
    std::cout << "[ cpu      ] " << cpu << " s of CPU in " << wall << " s after the manager died"
              << std::endl;
    EXPECT_GE(cpuBefore, 0);
    EXPECT_LT(cpu, 0.25 * wall) << "the program keeps busy after its manager died";

    ASSERT_TRUE(window->requestClose());
    EXPECT_TRUE(expectEnded(*program, {.name = "ManagerDied",
                                       .after = "the close request",
                                       .since = std::chrono::steady_clock::now(),
                                       .within = 10s,
                                       .exitCode = 0,
                                       .standardError = ""}));
}

// The manager's patience, as the README promises it.
constexpr auto patience = std::chrono::seconds(2);
// Beyond it, for the line to be written and this test to read it: seen at most 0.005 s over
// 12 runs with a busy loop on each of the 9 cores the tests ran on, the machine's load at 18
// to 20.
constexpr auto lineSeenWithin = std::chrono::seconds(1);

struct StageCase
{
    const char* name;
    SessionManagerProcess::Mode mode;
    const char* event; // what the manager says once the program has got that far
};

void PrintTo(const StageCase& row, std::ostream* out)
{
    *out << row.name;
}

class SilentManagerTest : public SessionManagerTest, public ::testing::WithParamInterface<StageCase>
{
};

TEST_P(SilentManagerTest, HoldsTheWindowBackForThePatienceOnly)
{
    ProgramRun* program = launchUnder(GetParam().mode);
    ASSERT_TRUE(program);
    ASSERT_TRUE(manager_.waitFor(GetParam().event, 20s)) << manager_.events().toStdString();
    // The program's patience began before the manager saw it get this far.
    const auto reached = std::chrono::steady_clock::now();
    const std::string line = "loomvane: the session manager (" + manager_.address().toStdString() +
                             ") does not answer; going on without it\n";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !program->running() || !program->standardError().isEmpty(); }, 20000));
    const auto told = std::chrono::steady_clock::now();
    EXPECT_EQ(program->standardError().toStdString(), line);
    std::cout << "[ told     ] " << GetParam().name << ": "
              << std::chrono::duration<double>(told - program->startedAt()).count()
              << " s after the start, " << std::chrono::duration<double>(told - reached).count()
              << " s after the \"" << GetParam().event << "\"" << std::endl;
    EXPECT_GE(told - program->startedAt(), patience) << "gave up before the patience ran out";
    EXPECT_LE(told - reached, patience + lineSeenWithin) << "waited longer than the patience";

    const auto window = waitForWindow(*program);
    ASSERT_TRUE(window) << "no window after the manager was given up";
    ASSERT_TRUE(window->requestClose());
    EXPECT_TRUE(expectEnded(*program, {.name = GetParam().name,
                                       .after = "the close request",
                                       .since = std::chrono::steady_clock::now(),
                                       .within = 10s,
                                       .exitCode = 0,
                                       .standardError = line}));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, SilentManagerTest,
    ::testing::Values(
        StageCase{"NeverAcceptsTheConnection", SessionManagerProcess::Mode::Silent, "connecting"},
        StageCase{"NeverAnswersOnTheConnection", SessionManagerProcess::Mode::Mute, "accepted"},
        StageCase{"NeverAnswersTheRegistration", SessionManagerProcess::Mode::Unregistering,
                  "registering"}),
    loomvane::test::rowName<StageCase>);

} // namespace
} // namespace e2e

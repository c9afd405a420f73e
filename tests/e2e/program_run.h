#pragma once

#include "child_process.h"
#include "handed_over_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <string>

namespace e2e {

// The program under test: the build's binary, or LOOMVANE_E2E_PROGRAM when that is set.
QString programPath();
// The same program with a fault armed through a test seam (tests/e2e/faulty_program.cpp).
QString faultyProgramPath();

// The signals a process catches, from /proc; 0 when it cannot be read.
quint64 caughtSignals(qint64 pid);
// Whether the process runs the program under test and catches SIGTERM, SIGINT and SIGHUP.
bool catchesQuitSignals(qint64 pid);
// Whether its main thread sleeps in a futex wait (a lock, a semaphore), from /proc.
bool mainThreadWaitsOnAFutex(qint64 pid);

// How a run of the program ended.
struct ProgramExit
{
    bool crashed = false; // ended by a signal (abort, segfault, ...)
    int exitCode = -1;    // the signal's number when crashed
    int signal() const { return crashed ? exitCode : 0; }
};

// "exit code 1, no signal" or "killed by signal 11 (Segmentation fault)".
std::string describe(const ProgramExit& exit);

// One run of the program under test, with its output kept in files so that a chatty run can
// never block on a full pipe. The destructor ends a run that is still going.
class ProgramRun
{
public:
    // Runs program, or programPath() when that is empty.
    ProgramRun(const QProcessEnvironment& environment, const QString& logPrefix,
               const QString& program = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Another program than the one under test (a fault-injecting build of it), with arguments.
    void setProgram(const QString& path, const QStringList& arguments);
    // One variable more (or changed) in the run's environment.
    void setVariable(const QString& name, const QString& value)
    {
        environment_.insert(name, value);
    }
    // Runs in this folder with core files allowed (ulimit -c unlimited), so a crash leaves one
    // there to be found.
    void allowCoreFileIn(const QString& folder) { coreFolder_ = folder; }
    // Runs as another user, perhaps with a process limit (see prepareChild), with a runtime
    // folder and home of that user's own under /tmp.
    void runAs(const ChildIdentity& identity) { identity_ = identity; }
    // Returns an error text, empty once the process runs.
    QString start();
    // Polls, so that an exit shows even though no event loop runs here.
    bool running();
    qint64 pid() const { return pid_; }
    // When the run started, on the monotonic clock.
    std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }

    std::optional<ProgramExit> waitForExit(std::chrono::milliseconds timeout);
    void sendSignal(int signal);

    QByteArray standardOutput() const;
    QByteArray standardError() const;

private:
    // Gives the other user its folders; an error text, empty on success.
    QString handOverFolders();

    QProcess process_;
    QProcessEnvironment environment_;
    QString program_;
    QString logPrefix_;
    QStringList arguments_;
    QString coreFolder_;
    std::optional<ChildIdentity> identity_;
    std::optional<HandedOverFolder> handedOver_;
    qint64 pid_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
};

} // namespace e2e

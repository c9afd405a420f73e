#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <optional>

namespace e2e {

// The program under test: the build's binary, or LOOMVANE_E2E_PROGRAM when that is set.
QString programPath();

// How a run of the program ended.
struct ProgramExit
{
    bool crashed = false; // ended by a signal (abort, segfault, ...)
    int exitCode = -1;
};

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
    QProcess process_;
    QProcessEnvironment environment_;
    QString program_;
    QString logPrefix_;
    qint64 pid_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
};

} // namespace e2e

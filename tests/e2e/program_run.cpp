/*
 * Runs one program as a child process and reads its condition from /proc, QProcess and two output
 * files. The setters only store values; start() turns them into folders, environment and process
 * options, so they must be called before it. Afterwards running() and waitForExit() bring the
 * state of the shared process_ up to date, and sendSignal() relies on that before it uses the pid.
 */
#include "program_run.h"

#include "child_process.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace e2e {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::string describe(const ProgramExit& exit)
{
    if (exit.crashed)
        return "killed by signal " + std::to_string(exit.signal()) + " (" +
               strsignal(exit.signal()) + ")";
    return "exit code " + std::to_string(exit.exitCode) + ", no signal";
}

QString programPath()
{
    const QString overridden = qEnvironmentVariable("LOOMVANE_E2E_PROGRAM");
    return overridden.isEmpty() ? QStringLiteral(LOOMVANE_E2E_BUILT_PROGRAM) : overridden;
}

QString faultyProgramPath()
{
    return QStringLiteral(LOOMVANE_E2E_FAULTY_PROGRAM);
}

quint64 caughtSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The mask is hexadecimal after the 7 characters of "SigCgt:" and a tab; signal n is bit n -
    // 1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

bool catchesQuitSignals(qint64 pid)
{
    // Between fork and exec the child still has the test's handlers; only the program counts.
    if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() !=
        QFileInfo(programPath()).canonicalFilePath())
        return false;
    // On Linux SIGTERM is 15, SIGINT 2 and SIGHUP 1, so the mask is 0x4000 + 0x2 + 0x1 = 0x4003;
    // all three bits must be set.
    const quint64 wanted =
        (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
    return (caughtSignals(pid) & wanted) == wanted;
}

bool mainThreadWaitsOnAFutex(qint64 pid)
{
    // The first field is the number of the system call it sleeps in.
    const QByteArray call = readAll(QStringLiteral("/proc/%1/syscall").arg(pid));
    // The space ends the number, so a longer one that begins with the same digits does not match.
    // An unreadable file gives empty text and so false.
    return call.startsWith(QByteArray::number(SYS_futex) + ' ');
}

ProgramRun::ProgramRun(const QProcessEnvironment& environment, const QString& logPrefix,
                       const QString& program)
    : environment_(environment), program_(program.isEmpty() ? programPath() : program),
      logPrefix_(logPrefix)
{
}

void ProgramRun::setProgram(const QString& path, const QStringList& arguments)
{
    program_ = path;
    arguments_ = arguments;
}

ProgramRun::~ProgramRun()
{
    // Done here, before the members go: handedOver_ is destroyed ahead of process_, and its folder
    // must not be removed under a child still using it.
    endChild(process_);
}

QString ProgramRun::handOverFolders()
{
    // Needs identity_ to be set. The folder lives as long as this object, so files the run wrote
    // stay readable after its exit.
    handedOver_.emplace(*identity_);
    if (!handedOver_->error().isEmpty())
        return handedOver_->error();
    for (const char* name : {"runtime", "home", "config", "cache"})
        if (QString error = handedOver_->makeFolder(QString::fromLatin1(name)); !error.isEmpty())
            return error;
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                        handedOver_->filePath(QStringLiteral("runtime")));
    environment_.insert(QStringLiteral("HOME"), handedOver_->filePath(QStringLiteral("home")));
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"),
                        handedOver_->filePath(QStringLiteral("config")));
    environment_.insert(QStringLiteral("XDG_CACHE_HOME"),
                        handedOver_->filePath(QStringLiteral("cache")));
    return {};
}

QString ProgramRun::start()
{
    QString program = program_;
    int programFile = -1;
    if (identity_) {
        if (QString error = handOverFolders(); !error.isEmpty())
            return error;
        // The other user may not be able to reach the build tree; the binary opened here is
        // run through the open file, which asks for no right to the folders on its path.
        programFile = ::open(QFile::encodeName(program_).constData(), O_RDONLY | O_CLOEXEC);
        if (programFile < 0)
            return QStringLiteral("cannot open %1: %2")
                .arg(program_, QString::fromLocal8Bit(std::strerror(errno)));
        // The child resolves /proc/self to itself and finds the descriptor under the same number,
        // inherited through the fork. O_CLOEXEC closes it only once the exec has succeeded.
        program = QStringLiteral("/proc/self/fd/%1").arg(programFile);
    }
    prepareChild(process_, !coreFolder_.isEmpty(), identity_);
    if (!coreFolder_.isEmpty())
        process_.setWorkingDirectory(coreFolder_);
    process_.setProcessEnvironment(environment_);
    process_.setStandardOutputFile(logPrefix_ + QStringLiteral(".out"));
    process_.setStandardErrorFile(logPrefix_ + QStringLiteral(".err"));
    startedAt_ = std::chrono::steady_clock::now();
    process_.start(program, arguments_);
    const bool started = process_.waitForStarted(10000);
    // Closed before the result is looked at, so a failed start leaves no descriptor open.
    if (programFile >= 0)
        ::close(programFile);
    if (!started)
        return QStringLiteral("cannot start %1: %2").arg(program_, process_.errorString());
    // Kept because QProcess::processId() gives 0 once the process has ended.
    pid_ = process_.processId();
    return {};
}

std::optional<ProgramExit> ProgramRun::waitForExit(std::chrono::milliseconds timeout)
{
    // waitForFinished() returns false for a process that has already ended, so that case skips the
    // wait; otherwise false is taken as a timeout.
    if (process_.state() != QProcess::NotRunning &&
        !process_.waitForFinished(static_cast<int>(timeout.count())))
        return std::nullopt;
    return ProgramExit{process_.exitStatus() == QProcess::CrashExit, process_.exitCode()};
}

bool ProgramRun::running()
{
    if (process_.state() == QProcess::NotRunning)
        return false;
    // Waiting zero milliseconds collects an exit that has already happened, without blocking.
    process_.waitForFinished(0);
    return process_.state() == QProcess::Running;
}

void ProgramRun::sendSignal(int signal)
{
    // A pid of 0 would send the signal to the tests' own process group. An ended child that
    // QProcess has collected is left out, since its number may by then belong to another process.
    if (pid_ > 0 && running())
        ::kill(static_cast<pid_t>(pid_), signal);
}

QByteArray ProgramRun::standardOutput() const
{
    // Read afresh on each call, so during a run it holds what has been written so far.
    return readAll(logPrefix_ + QStringLiteral(".out"));
}

QByteArray ProgramRun::standardError() const
{
    return readAll(logPrefix_ + QStringLiteral(".err"));
}

} // namespace e2e

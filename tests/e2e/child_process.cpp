#include "child_process.h"

#include <QFile>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace e2e {

void prepareChild(QProcess& process, bool allowCoreFile, int standardError)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent, allowCoreFile, standardError] {
        // Runs in the child between fork and exec: only async-signal-safe calls here.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127); // the test died before the line above took effect
        if (standardError >= 0 && dup2(standardError, STDERR_FILENO) < 0)
            _exit(127);
        const rlimit core = allowCoreFile ? rlimit{RLIM_INFINITY, RLIM_INFINITY} : rlimit{0, 0};
        if (setrlimit(RLIMIT_CORE, &core) != 0 && allowCoreFile) {
            // Not allowed to raise the hard limit: as much as it allows.
            rlimit current{};
            getrlimit(RLIMIT_CORE, &current);
            current.rlim_cur = current.rlim_max;
            setrlimit(RLIMIT_CORE, &current);
        }
    });
    process.setStandardInputFile(QProcess::nullDevice());
}

ToolResult runTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, std::chrono::milliseconds timeout)
{
    QProcess process;
    prepareChild(process);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(static_cast<int>(timeout.count())))
        return result;
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished(-1);
        return result;
    }
    result.finished = true;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void passSanitizerSettings(QProcessEnvironment& environment)
{
    const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS",
                             "LLVM_PROFILE_FILE", "LD_LIBRARY_PATH"}) {
        const QString key = QString::fromLatin1(name);
        if (outer.contains(key))
            environment.insert(key, outer.value(key));
    }
}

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

void endChild(QProcess& process, std::chrono::milliseconds grace)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(static_cast<int>(grace.count()))) {
        process.kill();
        process.waitForFinished(-1);
    }
}

bool signalAndWait(QProcess& process, int signal)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    ::kill(static_cast<pid_t>(process.processId()), signal);
    return process.waitForFinished(10000);
}

} // namespace e2e

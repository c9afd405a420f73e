#include "child_process.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace e2e {

void prepareChild(QProcess& process, bool allowCoreFile)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent, allowCoreFile] {
        // Runs in the child between fork and exec: only async-signal-safe calls here.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127); // the test died before the line above took effect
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
    // libxkbcommon-x11 strndup()s atom names that are not NUL-terminated, which is sound but
    // trips strict_string_checks the moment Qt's xcb plugin connects; the later setting wins.
    const QString asan = QStringLiteral("ASAN_OPTIONS");
    if (environment.contains(asan))
        environment.insert(asan,
                           environment.value(asan) + QStringLiteral(":strict_string_checks=0"));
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

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

namespace e2e {

// What a short-lived helper tool did.
struct ToolResult
{
    bool finished = false; // started and ended before the timeout
    bool crashed = false;  // ended by a signal
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return finished && !crashed && exitCode == 0; }
};

// Makes a child die with the test process (even when CTest kills it on a timeout) and never
// leave a core file behind, unless told to allow one (ulimit -c unlimited) where a test looks
// for it; its standard input is empty, since CI gives us none.
void prepareChild(QProcess& process, bool allowCoreFile = false);

// Runs a tool to its end, killing it when it outlives the timeout.
ToolResult runTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Hands a sanitizer build's settings on to a child given a clean environment.
void passSanitizerSettings(QProcessEnvironment& environment);

// Sends a child the signal and waits up to 10 s for it to end; whether it has ended.
bool signalAndWait(QProcess& process, int signal);

// Ends a child politely, then for sure: SIGTERM, a grace period, SIGKILL.
void endChild(QProcess& process, std::chrono::milliseconds grace = std::chrono::seconds(3));

} // namespace e2e

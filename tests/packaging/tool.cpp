/*
 * Runs outside programs synchronously and resolves paths for the packaging tests, reporting a
 * failed start or a timeout through ToolRun instead of asserting.
 */
#include "tool.h"

#include <QProcess>
#include <QStandardPaths>

ToolRun runTool(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ToolRun run;
    // The limit applies to starting and to finishing separately, so a call can take longer than
    // timeoutMs.
    if (!process.waitForStarted(timeoutMs)) {
        run.output = process.errorString();
        return run;
    }
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        // The killed process is waited for so that it has ended before its output is read and the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QString findTool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

QString sourceFile(const QString& relativePath)
{
    return QStringLiteral(LOOMVANE_SOURCE_DIR "/") + relativePath;
}

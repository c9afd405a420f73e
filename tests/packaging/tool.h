#pragma once

#include <QString>
#include <QStringList>

// The outcome of running an outside tool to its end.
struct ToolRun
{
    bool finished = false; // false when it could not start or ran past the time limit
    int exitCode = -1;
    QString output; // standard output and standard error together
};

// Runs program with args and waits for it, up to timeoutMs.
ToolRun runTool(const QString& program, const QStringList& args, int timeoutMs = 120000);

// The full path of an executable on PATH, or an empty string when there is none.
QString findTool(const QString& name);

// A file of the source tree, by its path from the top.
QString sourceFile(const QString& relativePath);

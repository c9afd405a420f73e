#pragma once

#include <QString>
#include <QStringList>

namespace e2e {

// An X server started with -displayfd keeps its socket /tmp/.X11-unix/X<n> in the shared /tmp
// while it runs, and removes it when it ends, unless it is killed (SIGKILL), as the tests of a
// lost display do. Each server of ours is noted in the build tree (LOOMVANE_E2E_SERVER_NOTES),
// so that what it leaves is removed here or found by the leftovers check after the run.
class XServerFiles
{
public:
    XServerFiles() = default;
    XServerFiles(const XServerFiles&) = delete;
    XServerFiles& operator=(const XServerFiles&) = delete;

    // Notes the server, process pid, serving display :number.
    void note(const QString& number, qint64 pid);
    // Once the server has ended: removes its socket if it left it (nothing listens on it, so it
    // is not another server's that took the number since), then the note.
    void removeLeftovers();

    // The sockets of servers still noted in the folder (their tests ended before they could
    // remove them) that are there with nothing listening.
    static QStringList leftoversIn(const QString& notes);

private:
    QString number_;
    QString note_;
};

} // namespace e2e

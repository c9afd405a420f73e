#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace e2e {

// A private Wayland desktop for one test: weston's headless backend on its own socket in its
// own runtime folder. Torn down by the destructor.
class WaylandSession
{
public:
    WaylandSession() = default;
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Whether weston and its headless backend are installed.
    static bool compositorInstalled();

    // Brings the compositor up; returns an error text, empty on success.
    QString start();

    QString socketName() const { return QStringLiteral("loomvane-e2e"); }
    QString scratchPath(const QString& name) const { return dir_.filePath(name); }
    // A clean environment for Wayland clients of this compositor.
    QProcessEnvironment clientEnvironment() const;

    // Takes the compositor away: the signal, then waits for it to end.
    bool killCompositor(int signal);

    QString log() const;

private:
    QTemporaryDir dir_;
    QProcess compositor_;
};

} // namespace e2e

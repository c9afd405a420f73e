#pragma once

#include "handed_over_folder.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <utility>

namespace e2e {

// A private Wayland desktop for one test: a compositor's headless backend on its own socket in
// its own runtime folder. Torn down by the destructor.
class WaylandSession
{
public:
    enum class Compositor { Weston, Sway };

    // Sway reads its configuration from swayConfig.
    explicit WaylandSession(Compositor compositor = Compositor::Weston,
                            QByteArray swayConfig = "output HEADLESS-1 resolution 1024x768\n")
        : kind_(compositor), swayConfig_(std::move(swayConfig))
    {
    }
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Whether the compositor (weston: and its headless backend) is installed, and can run here
    // (sway refuses to run as root: it runs as nobody then).
    static bool compositorInstalled(Compositor compositor = Compositor::Weston);

    // Brings the compositor up; returns an error text, empty on success.
    QString start();

    QString socketName() const { return socket_; }
    QString scratchPath(const QString& name) const { return dir_.filePath(name); }
    // A clean environment for Wayland clients of this compositor.
    QProcessEnvironment clientEnvironment() const;

    // Takes the compositor away: the signal, then waits for it to end.
    bool killCompositor(int signal);

    // Sway only: whether the process has a window, and the close request a user makes with
    // the compositor's kill binding.
    bool hasWindowOf(qint64 pid) const;
    bool requestClose(qint64 pid) const;

    QString log() const;

private:
    QString startWeston();
    QString startSway();
    QString swayIpcSocket() const;
    // The compositor's runtime folder, where its sockets are.
    QString runtimeFolder() const;

    Compositor kind_;
    QByteArray swayConfig_;
    QTemporaryDir dir_;
    // Sway's runtime folder when it runs as nobody.
    std::optional<HandedOverFolder> handedOver_;
    QProcess compositor_;
    QString socket_ = QStringLiteral("loomvane-e2e");
};

// Whether a Qt program has connected to its Wayland compositor: Qt's Wayland plugin reads the
// compositor's events on a thread it makes once the connection stands.
bool connectedToTheCompositor(qint64 pid);

} // namespace e2e

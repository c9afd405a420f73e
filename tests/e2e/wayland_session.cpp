/*
 * Runs a headless weston or sway as a child process in scratch folders and answers questions about
 * it and its clients. start() prepares the folders and hands over to the start method of the
 * chosen compositor, which waits up to 20 s for the compositor's socket. runtimeFolder() and
 * socket_ tie the rest together: the environment for clients, the search for sway's sockets and
 * the swaymsg calls are built from them. For sway both can change during start(), so take
 * clientEnvironment() only after it has succeeded.
 */
#include "wayland_session.h"

#include "child_process.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <chrono>
#include <unistd.h>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// Where Debian keeps weston's backends.
QString headlessBackend()
{
    const QDir lib(QStringLiteral("/usr/lib/x86_64-linux-gnu"));
    // The version is part of the folder name, so a folder such as libweston-13 is found by
    // pattern. Callers only test the result for being empty; weston itself is given the bare file
    // name.
    for (const QString& sub :
         lib.entryList({QStringLiteral("libweston-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(lib.filePath(sub + QStringLiteral("/headless-backend.so"))))
            return lib.filePath(sub + QStringLiteral("/headless-backend.so"));
    return {};
}

} // namespace

bool connectedToTheCompositor(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread may end between the listing and this open; it is then passed over. A process
        // that has gone gives an empty list and so false.
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // Linux cuts thread names to 15 characters, so this compares with the start of a longer
        // name.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("WaylandEventThr"))
            return true;
    }
    return false;
}

WaylandSession::~WaylandSession()
{
    // Done here, before the members go, so that the compositor ends while its folders still exist.
    endChild(compositor_);
}

bool WaylandSession::compositorInstalled(Compositor compositor)
{
    // swaymsg is needed too, since the window query and the close request go through it.
    if (compositor == Compositor::Sway)
        return !QStandardPaths::findExecutable(QStringLiteral("sway")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("swaymsg")).isEmpty() &&
               (geteuid() != 0 || nobody());
    return !QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() &&
           !headlessBackend().isEmpty();
}

QString WaylandSession::start()
{
    if (!dir_.isValid())
        return QStringLiteral("cannot make a scratch folder: ") + dir_.errorString();
    for (const char* sub : {"runtime", "config", "cache", "home"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // Mode 0700, which the XDG base directory specification asks of a runtime folder.
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return kind_ == Compositor::Sway ? startSway() : startWeston();
}

QString WaylandSession::startWeston()
{
    prepareChild(compositor_);
    QProcessEnvironment env = clientEnvironment();
    // The variable names the socket that this compositor is itself about to make, so only its
    // clients may have it.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    compositor_.setProcessEnvironment(env);
    compositor_.setStandardOutputFile(QProcess::nullDevice());
    compositor_.setStandardErrorFile(dir_.filePath(QStringLiteral("weston.log")));
    compositor_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"),
                       QStringLiteral("--socket=") + socketName(), QStringLiteral("--idle-time=0"),
                       QStringLiteral("--no-config")});
    const QString socket = runtimeFolder() + QLatin1Char('/') + socketName();
    const bool up = QTest::qWaitFor(
        [&] { return compositor_.state() == QProcess::NotRunning || QFile::exists(socket); },
        20000);
    // The wait also ends when weston does, so that a failed start is reported at once and not
    // after 20 s; hence the second look at the state.
    if (!up || compositor_.state() == QProcess::NotRunning)
        return QStringLiteral("weston did not come up\n") + log();
    return {};
}

QProcessEnvironment WaylandSession::clientEnvironment() const
{
    // Starts empty, not from the test's own environment, so that settings of the surrounding
    // desktop such as DISPLAY don't reach the children.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin")));
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    passSanitizerSettings(env);
    return env;
}

// wlroots' headless backend with no input devices and a software renderer. Sway will not run
// as root, so as root it runs as nobody, in a runtime folder under /tmp that nobody owns, where
// it also reads its configuration: nobody may not be able to reach the build tree.
QString WaylandSession::startSway()
{
    // Without a value, when not root, handedOver_ stays empty and sway uses the runtime folder
    // under dir_.
    const std::optional<ChildIdentity> user = geteuid() == 0 ? nobody() : std::nullopt;
    if (user) {
        handedOver_.emplace(*user);
        if (!handedOver_->error().isEmpty())
            return handedOver_->error();
    }
    // Asked for only after the hand-over, which changes the answer.
    const QString runtime = runtimeFolder();
    QFile config(runtime + QStringLiteral("/sway.config"));
    if (!config.open(QIODevice::WriteOnly) || config.write(swayConfig_) < 0)
        return QStringLiteral("cannot write sway's configuration");
    // Closing writes out what is still buffered, so sway finds the whole text when it starts.
    config.close();
    prepareChild(compositor_, false, user);
    QProcessEnvironment env = clientEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    compositor_.setProcessEnvironment(env);
    compositor_.setStandardOutputFile(QProcess::nullDevice());
    compositor_.setStandardErrorFile(dir_.filePath(QStringLiteral("compositor.log")));
    compositor_.start(QStringLiteral("sway"), {QStringLiteral("-c"), config.fileName()});
    // It names its socket itself.
    const bool up = QTest::qWaitFor(
        [&] {
            if (compositor_.state() == QProcess::NotRunning)
                return true;
            // QDir::System is what makes the listing include sockets. The single ? takes wayland-1
            // but not its lock file wayland-1.lock.
            const QStringList sockets =
                QDir(runtime).entryList({QStringLiteral("wayland-?")}, QDir::System);
            // Both sockets must be there: clients connect to the first, swaymsg to the second.
            if (sockets.isEmpty() || swayIpcSocket().isEmpty())
                return false;
            // Replaces the preset name, which only weston is told to use; from here on
            // clientEnvironment() gives clients the real one.
            socket_ = sockets.first();
            return true;
        },
        20000);
    if (!up || compositor_.state() == QProcess::NotRunning)
        return QStringLiteral("sway did not come up\n") + log();
    return {};
}

QString WaylandSession::runtimeFolder() const
{
    return handedOver_ ? handedOver_->path() : dir_.filePath(QStringLiteral("runtime"));
}

QString WaylandSession::swayIpcSocket() const
{
    const QDir runtime(runtimeFolder());
    // The rest of the name is sway's choice, so it is matched by its beginning. Empty means that
    // sway hasn't made the socket yet, which startSway() polls for.
    const QStringList found = runtime.entryList({QStringLiteral("sway-ipc.*")}, QDir::System);
    return found.isEmpty() ? QString() : runtime.filePath(found.first());
}

bool WaylandSession::hasWindowOf(qint64 pid) const
{
    // A failed swaymsg call counts as no window, so a caller that polls simply asks again.
    const ToolResult tree = runTool(
        QStringLiteral("swaymsg"),
        {QStringLiteral("-s"), swayIpcSocket(), QStringLiteral("-t"), QStringLiteral("get_tree")},
        clientEnvironment());
    return tree.ok() && tree.out.contains("\"pid\": " + QByteArray::number(pid));
}

bool WaylandSession::requestClose(qint64 pid) const
{
    // For process 4711 the command is "[pid=4711] kill". True means that swaymsg succeeded, not
    // that the program has ended; the caller has to wait for that.
    return runTool(
               QStringLiteral("swaymsg"),
               {QStringLiteral("-s"), swayIpcSocket(), QStringLiteral("[pid=%1] kill").arg(pid)},
               clientEnvironment())
        .ok();
}

bool WaylandSession::killCompositor(int signal)
{
    return signalAndWait(compositor_, signal);
}

QString WaylandSession::log() const
{
    const bool sway = kind_ == Compositor::Sway;
    // The names must match those given to setStandardErrorFile() in the start methods. A log that
    // can't be opened leaves just the heading, so this can go into any error message.
    QFile file(
        dir_.filePath(sway ? QStringLiteral("compositor.log") : QStringLiteral("weston.log")));
    return (sway ? QStringLiteral("--- sway:\n") : QStringLiteral("--- weston:\n")) +
           (file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString());
}

} // namespace e2e

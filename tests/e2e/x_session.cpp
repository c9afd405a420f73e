#include "x_session.h"

#include "window_manager_ready.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <chrono>

namespace e2e {

using namespace std::chrono_literals;

namespace {

constexpr auto startTimeout = 20s;

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

// The first line a starting child writes on its standard output; empty when it ends or the
// time runs out first.
QByteArray firstLine(QProcess& child)
{
    QDeadlineTimer deadline(startTimeout);
    if (!child.waitForStarted(static_cast<int>(deadline.remainingTime())))
        return {};
    QByteArray text;
    while (!text.contains('\n')) {
        if (child.state() != QProcess::Running || deadline.hasExpired())
            return {};
        child.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        text += child.readAllStandardOutput();
    }
    return text.left(text.indexOf('\n')).trimmed();
}

} // namespace

XSession::XSession() = default;

XSession::~XSession()
{
    endChild(windowManager_);
    endChild(bus_);
    endChild(server_);
    serverFiles_.removeLeftovers();
}

bool XSession::serverInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

QString XSession::start()
{
    if (!dir_.isValid())
        return QStringLiteral("cannot make a scratch folder: ") + dir_.errorString();
    // Qt and openbox want a private runtime folder and somewhere to keep their files.
    for (const char* sub : {"runtime", "config", "cache", "home", "tmp"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QString error = startServer(); !error.isEmpty())
        return error;
    if (QString error = startBus(); !error.isEmpty())
        return error;
    return startWindowManager();
}

QString XSession::startServer()
{
    prepareChild(server_);
    server_.setProcessEnvironment(clientEnvironment());
    server_.setStandardErrorFile(dir_.filePath(QStringLiteral("xvfb.log")));
    // -displayfd lets the server take the first free display number and tell us which, so
    // parallel tests never race for one.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x1024x%1").arg(depth_),
                   QStringLiteral("-dpi"), QStringLiteral("96"),
                   tcp_ ? QStringLiteral("-listen") : QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-noreset")});
    const QByteArray number = firstLine(server_);
    if (number.isEmpty())
        return QStringLiteral("Xvfb gave no display number: ") + server_.errorString() +
               QStringLiteral("\n") + logs();
    display_ = QStringLiteral(":") + QString::fromLatin1(number);
    serverFiles_.note(QString::fromLatin1(number), server_.processId());
    return {};
}

QString XSession::startBus()
{
    // A desktop has a session bus, and Qt looks for one. Without it libdbus tries to launch
    // one through X and leaks on the way, which a leak-checked build reports as our failure.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return {};
    prepareChild(bus_);
    bus_.setProcessEnvironment(clientEnvironment());
    bus_.setStandardErrorFile(dir_.filePath(QStringLiteral("dbus.log")));
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--nopidfile"),
                QStringLiteral("--address=unix:path=") + dir_.filePath(QStringLiteral("bus")),
                QStringLiteral("--print-address=1")});
    busAddress_ = QString::fromLatin1(firstLine(bus_));
    if (busAddress_.isEmpty())
        return QStringLiteral("dbus-daemon gave no address: ") + bus_.errorString() +
               QStringLiteral("\n") + logs();
    return {};
}

QString XSession::startWindowManager()
{
    prepareChild(windowManager_);
    windowManager_.setProcessEnvironment(clientEnvironment());
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.setStandardErrorFile(dir_.filePath(QStringLiteral("openbox.log")));
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted(
            static_cast<int>(std::chrono::milliseconds(startTimeout).count())))
        return QStringLiteral("openbox did not start: ") + windowManager_.errorString();
    // Ready once it answers from its event loop; announcing itself on the root window comes
    // before its start-up has finished (see window_manager_ready.h).
    QString error;
    const bool ready = QTest::qWaitFor(
        [&] {
            if (windowManager_.state() != QProcess::Running)
                return true;
            error = waitForWindowManagerLoop(display_, 500ms);
            return error.isEmpty();
        },
        int(std::chrono::milliseconds(startTimeout).count()));
    if (!ready || windowManager_.state() != QProcess::Running)
        return QStringLiteral("openbox did not take over the display: ") +
               (windowManager_.state() != QProcess::Running ? QStringLiteral("it ended") : error) +
               QStringLiteral("\n") + logs();
    return settleKeyboard();
}

QString XSession::settleKeyboard()
{
    // The first key typed through XTEST makes openbox drop all its key grabs and take them
    // again; a key binding pressed meanwhile (Alt+F4) would go to the window instead. So one
    // key that nothing binds is typed now, and openbox is asked again, which it answers only
    // after it has taken its grabs again.
    const ToolResult typed =
        tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")});
    if (!typed.ok())
        return QStringLiteral("xdotool could not type a key: ") + QString::fromLocal8Bit(typed.err);
    if (QString error = waitForWindowManagerLoop(display_, startTimeout); !error.isEmpty())
        return QStringLiteral("openbox did not settle its key bindings: ") + error;
    return {};
}

bool XSession::killServer(int signal)
{
    if (!signalAndWait(server_, signal))
        return false;
    serverFiles_.removeLeftovers();
    return true;
}

QProcessEnvironment XSession::clientEnvironment() const
{
    const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"),
               outer.value(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")));
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
    // ImageMagick leaves its temporary files here rather than in the shared /tmp.
    env.insert(QStringLiteral("TMPDIR"), dir_.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    passSanitizerSettings(env);
    if (!display_.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display_);
    if (!busAddress_.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
    return env;
}

QString XSession::setDesktopDpi(int dpi) const
{
    const QString path = dir_.filePath(QStringLiteral("resources"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArrayLiteral("Xft.dpi: ") + QByteArray::number(dpi) + '\n') < 0)
        return QStringLiteral("cannot write ") + path;
    file.close();
    const ToolResult merged =
        tool(QStringLiteral("xrdb"), {QStringLiteral("-nocpp"), QStringLiteral("-merge"), path});
    if (!merged.ok())
        return QStringLiteral("xrdb failed: ") + QString::fromLocal8Bit(merged.err);
    return {};
}

bool XSession::hasWindowOf(qint64 pid) const
{
    return !tool(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)})
                .out.trimmed()
                .isEmpty();
}

ToolResult XSession::tool(const QString& program, const QStringList& arguments,
                          std::chrono::milliseconds timeout) const
{
    return runTool(program, arguments, clientEnvironment(), timeout);
}

QString XSession::logs() const
{
    return QStringLiteral("--- Xvfb:\n") + readFile(dir_.filePath(QStringLiteral("xvfb.log"))) +
           QStringLiteral("--- dbus-daemon:\n") +
           readFile(dir_.filePath(QStringLiteral("dbus.log"))) + QStringLiteral("--- openbox:\n") +
           readFile(dir_.filePath(QStringLiteral("openbox.log")));
}

} // namespace e2e

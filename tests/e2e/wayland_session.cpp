#include "wayland_session.h"

#include "child_process.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <chrono>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// Where Debian keeps weston's backends.
QString headlessBackend()
{
    const QDir lib(QStringLiteral("/usr/lib/x86_64-linux-gnu"));
    for (const QString& sub :
         lib.entryList({QStringLiteral("libweston-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(lib.filePath(sub + QStringLiteral("/headless-backend.so"))))
            return lib.filePath(sub + QStringLiteral("/headless-backend.so"));
    return {};
}

} // namespace

WaylandSession::~WaylandSession()
{
    endChild(compositor_);
}

bool WaylandSession::compositorInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() &&
           !headlessBackend().isEmpty();
}

QString WaylandSession::start()
{
    if (!dir_.isValid())
        return QStringLiteral("cannot make a scratch folder: ") + dir_.errorString();
    for (const char* sub : {"runtime", "config", "cache", "home"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    prepareChild(compositor_);
    QProcessEnvironment env = clientEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    compositor_.setProcessEnvironment(env);
    compositor_.setStandardOutputFile(QProcess::nullDevice());
    compositor_.setStandardErrorFile(dir_.filePath(QStringLiteral("weston.log")));
    compositor_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"),
                       QStringLiteral("--socket=") + socketName(), QStringLiteral("--idle-time=0"),
                       QStringLiteral("--no-config")});
    const QString socket = dir_.filePath(QStringLiteral("runtime/") + socketName());
    const bool up = QTest::qWaitFor(
        [&] { return compositor_.state() == QProcess::NotRunning || QFile::exists(socket); },
        20000);
    if (!up || compositor_.state() == QProcess::NotRunning)
        return QStringLiteral("weston did not come up\n") + log();
    return {};
}

QProcessEnvironment WaylandSession::clientEnvironment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin")));
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    passSanitizerSettings(env);
    return env;
}

bool WaylandSession::killCompositor(int signal)
{
    return signalAndWait(compositor_, signal);
}

QString WaylandSession::log() const
{
    QFile file(dir_.filePath(QStringLiteral("weston.log")));
    return QStringLiteral("--- weston:\n") +
           (file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString());
}

} // namespace e2e

#include "x_session.h"

#include "wait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace e2e {

namespace {

constexpr auto startTimeout = 20s;

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace

XSession::XSession() = default;

XSession::~XSession()
{
    endChild(windowManager_);
    endChild(server_);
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
                   QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-dpi"),
                   QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                   QStringLiteral("-noreset")});
    if (!server_.waitForStarted(static_cast<int>(std::chrono::milliseconds(startTimeout).count())))
        return QStringLiteral("Xvfb did not start: ") + server_.errorString();
    QDeadlineTimer deadline(startTimeout);
    QByteArray announced;
    while (!announced.contains('\n')) {
        if (server_.state() != QProcess::Running || deadline.hasExpired())
            return QStringLiteral("Xvfb gave no display number\n") + logs();
        server_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        announced += server_.readAllStandardOutput();
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(announced.trimmed());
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
    // The manager is ready once it has announced itself on the root window.
    const bool ready = waitUntil(
        [&] {
            return windowManager_.state() != QProcess::Running ||
                   tool(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                       .out.contains("window id #");
        },
        startTimeout, 100ms);
    if (!ready || windowManager_.state() != QProcess::Running)
        return QStringLiteral("openbox did not take over the display\n") + logs();
    return {};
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
    // Sanitizer builds keep their settings.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS",
                             "LLVM_PROFILE_FILE", "LD_LIBRARY_PATH"}) {
        const QString key = QString::fromLatin1(name);
        if (outer.contains(key))
            env.insert(key, outer.value(key));
    }
    if (!display_.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display_);
    return env;
}

ToolResult XSession::tool(const QString& program, const QStringList& arguments,
                          std::chrono::milliseconds timeout) const
{
    return runTool(program, arguments, clientEnvironment(), timeout);
}

QString XSession::logs() const
{
    return QStringLiteral("--- Xvfb:\n") + readFile(dir_.filePath(QStringLiteral("xvfb.log"))) +
           QStringLiteral("--- openbox:\n") +
           readFile(dir_.filePath(QStringLiteral("openbox.log")));
}

} // namespace e2e

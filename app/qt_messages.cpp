#include "app/qt_messages.h"

#include "app/standard_error.h"
#include "app/x_server_watch.h"
#include "app/xlib_io_errors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace loomvane {
namespace {

QtMessageHandler previous = nullptr;
std::atomic<bool> holding = false;
std::atomic<bool> lost = false;
std::atomic<bool> told = false;
bool lowColour = false;
bool lowColourTold = false;
void (*lossTeardown)() = nullptr;
QString firstComplaint;
// The line for a lost X display, made before anything can be lost: a fault handler writes it.
std::array<char, 256> xLossLine = {};
std::size_t xLossLineLength = 0;

void prepareXLossLine()
{
    const QByteArray line = "loomvane: lost the connection to the X display " +
                            qgetenv("DISPLAY").left(160) + "; ending\n";
    xLossLineLength = std::min<std::size_t>(std::size_t(line.size()), xLossLine.size());
    std::memcpy(xLossLine.data(), line.constData(), xLossLineLength);
}

void writeLine(const QString& text)
{
    writeStandardError((text + u'\n').toLocal8Bit().toStdString());
}

// Qt's own words when the display connection breaks, X11 and Wayland.
bool isLossReport(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

QString lostDisplayName(const QString& message)
{
    if (message.contains(QLatin1String("X11")))
        return QStringLiteral("X display ") + qEnvironmentVariable("DISPLAY");
    return QStringLiteral("Wayland display ") +
           qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void displayWasLost(const QString& message)
{
    if (lost.exchange(true)) {
        // Another thread saw it first (Wayland reports on two): the line must be out before
        // Qt ends the process from this one.
        while (!told)
            std::this_thread::yield();
        return;
    }
    const bool x11 = message.contains(QLatin1String("X11"));
    if (x11)
        writeStandardError({xLossLine.data(), xLossLineLength});
    else
        writeLine(QStringLiteral("loomvane: lost the connection to the %1; ending")
                      .arg(lostDisplayName(message)));
    told = true;
    // Widgets may only be touched from the GUI thread, and it still runs.
    if (!onGuiThread())
        std::_Exit(1);
    if (auto* teardown = std::exchange(lossTeardown, nullptr))
        teardown();
    // Qt ends the process next in any case: exit(1) from the xcb plugin, _exit(1) from the
    // Wayland plugin, or an abort after a fatal message. Ending here gives every one of them
    // the same end; on Wayland, as there, without static destructors, its event thread being
    // still at work; during start-up too, Qt being half made.
    if (!x11 || holding)
        std::_Exit(1);
    std::exit(1);
}

void xDisplayWasLost()
{
    displayWasLost(QStringLiteral("X11"));
}

// From a fault handler: only async-signal-safe calls.
void xDisplayLostInFault() noexcept
{
    if (!lost.exchange(true)) {
        writeStandardError({xLossLine.data(), xLossLineLength});
        told = true;
    } else {
        for (int tries = 0; tries < 200 && !told; ++tries)
            ::poll(nullptr, 0, 5);
    }
    ::_exit(1);
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previous) {
        previous(type, context, message);
        return;
    }
    writeLine(qFormatLogMessage(type, context, message));
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isLossReport(message))
        return displayWasLost(message);
    // Requests on a broken connection make Qt complain before it notices the loss itself, or
    // give up starting with a reason of its own; a fatal one waits for a server going away.
    if (!lost && xDisplayLost(holding && type == QtFatalMsg ? 1000 : 0))
        return xDisplayWasLost();
    if (lost)
        return; // the clean-up after a lost display talks to a dead connection; say nothing
    if (lowColour && (message.startsWith(QLatin1String("QPainter::")) ||
                      message.startsWith(QLatin1String("QWidget::paintEngine")))) {
        // Qt cannot paint on a screen of so few colours, and says so many times a second.
        if (!std::exchange(lowColourTold, true))
            writeStandardError("loomvane: this screen has too few colours to paint on (8-bit or "
                               "less); the window stays blank\n");
        return;
    }
    if (!holding) {
        passOn(type, context, message);
        return;
    }
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg && firstComplaint.isEmpty())
            firstComplaint = message;
        return;
    }
    // Qt's own first complaint says why (e.g. "could not connect to display").
    const QString reason = firstComplaint.isEmpty() ? message : firstComplaint;
    writeLine(QStringLiteral("loomvane: cannot open a window: ") + reason.simplified());
    std::_Exit(1);
}

} // namespace

void holdQtMessagesUntilStarted()
{
    ignoreBrokenPipeSignal(); // main() did already; for other callers
    firstComplaint.clear();
    prepareXLossLine();
    holding = true;
    // Once per process: a second run in the same process keeps the handler it has.
    if (const QtMessageHandler old = qInstallMessageHandler(messageHandler); old != messageHandler)
        previous = old;
    catchXlibIoErrors(xDisplayWasLost);
    watchXServerDuringStartUp(xDisplayLostInFault);
}

void watchDisplayConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) {
        stopWatchingStartUp(); // not on X: nothing here tells its faults apart
        return;
    }
    watchXConnection(x11->connection());
    takeOverXlibIoErrors(x11->display());
}

void releaseQtMessages()
{
    watchDisplayConnection();
    // Our socket tells a server gone before Qt has noticed; what Qt made of the screen on the
    // way (its depth, say) would be nonsense.
    if (!lost && xDisplayLost())
        xDisplayWasLost();
    // The handler stays: a lost display must still be seen.
    holding = false;
    stopWatchingStartUp();
    const QScreen* screen = QGuiApplication::primaryScreen();
    lowColour = screen && screen->depth() < 15;
}

void forgetDisplayConnection()
{
    watchXConnection(nullptr);
}

void setDisplayLossTeardown(void (*teardown)())
{
    lossTeardown = teardown;
}

bool displayLost()
{
    return lost;
}

} // namespace loomvane

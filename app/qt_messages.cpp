#include "app/qt_messages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <QtGui/qguiapplication_platform.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <xcb/xcb.h>

namespace loomvane {
namespace {

QtMessageHandler previous = nullptr;
std::atomic<bool> holding = false;
std::atomic<bool> lost = false;
std::atomic<bool> told = false;
// The X connection while the program runs on X11, to tell a message caused by its loss.
std::atomic<xcb_connection_t*> xConnection = nullptr;
bool lowColour = false;
bool lowColourTold = false;
void (*lossTeardown)() = nullptr;
QString firstComplaint;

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
    std::fprintf(stderr, "loomvane: lost the connection to the %s; ending\n",
                 qPrintable(lostDisplayName(message)));
    std::fflush(stderr);
    told = true;
    // Widgets may only be touched from the GUI thread, and it still runs.
    if (!onGuiThread())
        std::_Exit(1);
    if (auto* teardown = std::exchange(lossTeardown, nullptr))
        teardown();
    // Qt ends the process next in any case: exit(1) from the xcb plugin, exit(1) again from
    // Xlib's own handler after a second message, _exit(1) from the Wayland plugin, or an abort
    // after a fatal message. Ending here gives every one of them the same end; on Wayland, as
    // there, without static destructors, its event thread being still at work.
    if (!x11)
        std::_Exit(1);
    std::exit(1);
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previous) {
        previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Requests on a broken connection make Qt complain before it notices the loss itself.
    xcb_connection_t* x = xConnection;
    if (isLossReport(message) || (x && !lost && xcb_connection_has_error(x)))
        return displayWasLost(isLossReport(message) ? message : QStringLiteral("X11"));
    if (lost)
        return; // the clean-up after a lost display talks to a dead connection; say nothing
    if (lowColour && (message.startsWith(QLatin1String("QPainter::")) ||
                      message.startsWith(QLatin1String("QWidget::paintEngine")))) {
        // Qt cannot paint on a screen of so few colours, and says so many times a second.
        if (!std::exchange(lowColourTold, true))
            std::fputs("loomvane: this screen has too few colours to paint on (8-bit or less); "
                       "the window stays blank\n",
                       stderr);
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
    std::fprintf(stderr, "loomvane: cannot open a window: %s\n", qPrintable(reason.simplified()));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void holdQtMessagesUntilStarted()
{
    firstComplaint.clear();
    holding = true;
    // Once per process: a second run in the same process keeps the handler it has.
    if (const QtMessageHandler old = qInstallMessageHandler(messageHandler); old != messageHandler)
        previous = old;
}

void releaseQtMessages()
{
    // The handler stays: a lost display must still be seen.
    holding = false;
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        xConnection = x11->connection();
    const QScreen* screen = QGuiApplication::primaryScreen();
    lowColour = screen && screen->depth() < 15;
}

void forgetDisplayConnection()
{
    xConnection = nullptr;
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

// The end of a run whose display has gone: one line, the teardown, exit code 1.
#include "app/display_loss/display_loss.h"

#include "app/display_loss/told_by_xlib.h"
#include "app/display_loss/x_server_watch.h"
#include "app/out_of_memory/memory_shortage.h"
#include "app/output/lines.h"
#include "app/output/standard_error.h"
#include "app/output/standard_error_relay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QtGlobal>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace loomvane {
namespace {

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

DisplayLoss::DisplayLoss(void (*teardown)())
    : xLine_(
          textLine(QCoreApplication::translate(
                       "DisplayLoss", "loomvane: lost the connection to the X display %1; ending"),
                   qgetenv("DISPLAY").left(160))),
      waylandLine_(textLine(
          QCoreApplication::translate(
              "DisplayLoss", "loomvane: lost the connection to the Wayland display %1; ending"),
          qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY")
                                                       : QByteArray("wayland-0"))),
      teardown_(teardown)
{
    (void)memoryShortLine(); // made while there is memory
}

void DisplayLoss::watchQtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) {
        stopWatchingStartUp(); // not on X: nothing here tells its faults apart
        return;
    }
    watchXConnection(x11->connection());
    takeOverXlibIoErrors(x11->display());
}

void DisplayLoss::forgetQtConnection()
{
    watchXConnection(nullptr);
}

void DisplayLoss::endForLostX()
{
    // libxcb also breaks the connection itself when it cannot get memory for a reply.
    lost(xConnectionOutOfMemory() || memoryShort() ? memoryShortLine() : xLine_, true);
}

void DisplayLoss::endForLostWayland()
{
    lost(waylandLine_, false);
}

void DisplayLoss::lost(const std::string& line, bool x11)
{
    if (lost_.exchange(true)) {
        // Another thread saw it first (Wayland reports on two): the line must be out before
        // Qt ends the process from this one.
        while (!told_)
            std::this_thread::yield();
        return;
    }
    relayPendingStandardError(); // what libraries said before goes first
    writeStandardError(line);
    told_ = true;
    // Widgets may only be touched from the GUI thread, and it still runs.
    const bool guiThread = onGuiThread();
    if (guiThread)
        if (auto* teardown = std::exchange(teardown_, nullptr))
            teardown();
    // Qt ends the process next in any case: exit(1) from the xcb plugin, _exit(1) from the
    // Wayland plugin, or an abort after a fatal message. Ending here gives every one of them
    // the same end; on Wayland, as there, without static destructors, its event thread being
    // still at work; during start-up too, Qt being half made.
    if (!guiThread || !x11 || startingUp_)
        std::_Exit(1);
    std::exit(1);
}

void DisplayLoss::endForLostXInFault() noexcept
{
    if (!lost_.exchange(true)) {
        relayPendingStandardError();
        writeStandardError(xConnectionOutOfMemory() || memoryShort() ? memoryShortLine() : xLine_);
        told_ = true;
    } else {
        for (int tries = 0; tries < 200 && !told_; ++tries)
            ::poll(nullptr, 0, 5);
    }
    ::_exit(1);
}

} // namespace loomvane

// The watch on the X server from before Qt connects: whether the display has gone, and a fault
// during start-up with the display gone turned into the end for a lost display.
#include "app/display_loss/x_server_watch.h"

#include "app/current_run.h"
#include "app/display_loss/display_loss.h"
#include "app/display_loss/x_server_address.h"
#include "app/out_of_memory/memory_shortage.h"
#include "app/output/last_line.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace loomvane {
namespace {

constexpr std::array faultSignals = {SIGSEGV, SIGBUS};

// What tells the display gone: Qt's connection, our own socket to the server and the address
// it was connected to; and, during start-up, the fault handlers that were there before ours.
class XServerWatch
{
public:
    void watchStartUp();
    void stopWatchingStartUp();
    void watchConnection(xcb_connection_t* connection) { connection_ = connection; }
    bool connectionOutOfMemory() const noexcept
    {
        xcb_connection_t* connection = connection_;
        return connection &&
               xcb_connection_has_error(connection) == XCB_CONN_CLOSED_MEM_INSUFFICIENT;
    }
    bool displayLost(int waitMs) noexcept;

    // From the fault handler: only async-signal-safe calls.
    void fault(int signal, const siginfo_t& info) noexcept;

private:
    void connectWatch(const QByteArray& display);
    bool serverTakesConnections(int waitMs) const;

    std::atomic<xcb_connection_t*> connection_ = nullptr;
    std::atomic<int> watchFd_ = -1;
    XServerAddress server_;
    std::array<struct sigaction, faultSignals.size()> previousActions_ = {};
    bool faultsWatched_ = false;
};

// A fault handler takes no object, and Qt's message handler asks on any thread, so the one
// watch is here for them. Constant-initialised and without a destructor, it is whole at any
// moment of the process's life, also for a fault inside exit()'s clean-up.
constinit XServerWatch xServerWatch;

// Connects our socket the way libxcb does: each of the display's addresses in turn. A TCP
// display gets a second for it: libxcb's own connection waits longer in any case.
void XServerWatch::connectWatch(const QByteArray& display)
{
    for (const XServerAddress& server : xServerAddresses(display)) {
        if (const int fd = connectToXServer(server, 1000); fd >= 0) {
            server_ = server;
            watchFd_ = fd;
            return;
        }
    }
}

// Whether the server still takes connections. It also closes a connection that never finishes
// its set-up, after a minute, so our socket closed alone does not mean it has gone. Over TCP a
// forwarder in between (ssh) may take the connection and close it at once: gone as well.
bool XServerWatch::serverTakesConnections(int waitMs) const
{
    const int fd = connectToXServer(server_, waitMs);
    if (fd < 0)
        return errno == EAGAIN || errno == ETIMEDOUT; // its queue is full, or no answer yet
    pollfd closed{fd, POLLRDHUP, 0};
    const bool closedAtOnce = ::poll(&closed, 1, 0) == 1;
    ::close(fd);
    return !closedAtOnce;
}

long long nowMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

void XServerWatch::fault(int signal, const siginfo_t& info) noexcept
{
    // Long enough for a server being killed or shutting down to finish closing its sockets
    // on a loaded machine; a crash of our own with the server still there comes that much later.
    if (displayLost(1000))
        if (DisplayLoss* loss = currentDisplayLoss())
            loss->endForLostXInFault();
    // Qt's start-up dereferences what it could not allocate as well.
    if (memoryShort())
        endWithLine(memoryShortLine());
    for (std::size_t i = 0; i < faultSignals.size(); ++i)
        if (faultSignals[i] == signal)
            sigaction(signal, &previousActions_[i], nullptr);
    // A fault comes again when the instruction runs again on return; a sent signal does not.
    if (info.si_code <= 0)
        raise(signal);
}

extern "C" void onFault(int signal, siginfo_t* info, void*)
{
    xServerWatch.fault(signal, *info);
}

// Whether Qt is going to start on X: asked for it, or not asked and not in a Wayland session.
bool qtWillUseX()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return qgetenv("XDG_SESSION_TYPE") != "wayland";
}

void XServerWatch::watchStartUp()
{
    stopWatchingStartUp();
    if (qtWillUseX())
        connectWatch(qgetenv("DISPLAY"));
    struct sigaction action = {};
    action.sa_sigaction = onFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (std::size_t i = 0; i < faultSignals.size(); ++i)
        sigaction(faultSignals[i], &action, &previousActions_[i]);
    faultsWatched_ = true;
}

void XServerWatch::stopWatchingStartUp()
{
    if (faultsWatched_) {
        for (std::size_t i = 0; i < faultSignals.size(); ++i)
            sigaction(faultSignals[i], &previousActions_[i], nullptr);
        faultsWatched_ = false;
    }
    if (const int fd = watchFd_.exchange(-1); fd >= 0)
        ::close(fd);
}

bool XServerWatch::displayLost(int waitMs) noexcept
{
    const int savedErrno = errno;
    bool lost = false;
    // libxcb reads this flag without a lock: safe here.
    if (xcb_connection_t* connection = connection_; connection)
        lost = xcb_connection_has_error(connection) != 0;
    if (const int fd = watchFd_; !lost && fd >= 0) {
        const long long deadline = nowMs() + waitMs;
        pollfd closed{fd, POLLRDHUP, 0};
        if (::poll(&closed, 1, waitMs) == 1 && (closed.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
            for (;;) {
                if (!serverTakesConnections(int(std::clamp(deadline - nowMs(), 0LL, 100LL)))) {
                    lost = true;
                    break;
                }
                const long long left = deadline - nowMs();
                if (left <= 0)
                    break;
                ::poll(nullptr, 0, int(std::min(left, 5LL)));
            }
        }
    }
    errno = savedErrno;
    return lost;
}

} // namespace

void watchXServerDuringStartUp()
{
    xServerWatch.watchStartUp();
}

void stopWatchingStartUp()
{
    xServerWatch.stopWatchingStartUp();
}

void watchXConnection(xcb_connection_t* connection)
{
    xServerWatch.watchConnection(connection);
}

bool xConnectionOutOfMemory() noexcept
{
    return xServerWatch.connectionOutOfMemory();
}

bool xDisplayLost(int waitMs) noexcept
{
    return xServerWatch.displayLost(waitMs);
}

} // namespace loomvane

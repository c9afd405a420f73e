#include "app/x_server_watch.h"

#include "app/display_loss.h"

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
#include <sys/socket.h>
#include <sys/un.h>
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
    bool displayLost(int waitMs) noexcept;

    // From the fault handler: only async-signal-safe calls.
    void fault(int signal, const siginfo_t& info) noexcept;

private:
    void connectWatch(int number);
    bool serverTakesConnections() const;

    std::atomic<xcb_connection_t*> connection_ = nullptr;
    std::atomic<int> watchFd_ = -1;
    sockaddr_un serverAddress_ = {};
    socklen_t serverAddressLength_ = 0;
    std::array<struct sigaction, faultSignals.size()> previousActions_ = {};
    bool faultsWatched_ = false;
};

// A fault handler takes no object, and Qt's message handler asks on any thread, so the one
// watch is here for them. Constant-initialised and without a destructor, it is whole at any
// moment of the process's life, also for a fault inside exit()'s clean-up.
constinit XServerWatch xServerWatch;

// ":N", ":N.S", "unix:N": the display's number, or -1 for a display elsewhere (TCP).
int localDisplayNumber(const QByteArray& display)
{
    QByteArray rest = display;
    if (rest.startsWith("unix:"))
        rest = rest.mid(4);
    if (!rest.startsWith(':'))
        return -1;
    rest = rest.mid(1);
    if (const qsizetype dot = rest.indexOf('.'); dot >= 0)
        rest.truncate(dot);
    bool ok = false;
    const int number = rest.toInt(&ok);
    return ok && number >= 0 ? number : -1;
}

int connectTo(const sockaddr_un& address, socklen_t length)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // A full queue says EAGAIN, and the socket stays unconnected.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int refused = errno;
        ::close(fd);
        errno = refused;
        return -1;
    }
    return fd;
}

// Connects our socket the way libxcb does: the abstract name first, then the file.
void XServerWatch::connectWatch(int number)
{
    char path[64];
    const int pathLength = std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%d", number);
    for (const bool abstract : {true, false}) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path, std::size_t(pathLength));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                      std::size_t(pathLength) + (abstract ? 0 : 1));
        if (const int fd = connectTo(address, length); fd >= 0) {
            serverAddress_ = address;
            serverAddressLength_ = length;
            watchFd_ = fd;
            return;
        }
    }
}

// Whether the server still takes connections. It also closes a connection that never finishes
// its set-up, after a minute, so our socket closed alone does not mean it has gone.
bool XServerWatch::serverTakesConnections() const
{
    const int fd = connectTo(serverAddress_, serverAddressLength_);
    if (fd < 0)
        return errno == EAGAIN; // its queue is full: it is there
    ::close(fd);
    return true;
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
        if (DisplayLoss* loss = displayLoss())
            loss->xLostInFault();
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
    const int number = localDisplayNumber(qgetenv("DISPLAY"));
    if (number >= 0 && qtWillUseX())
        connectWatch(number);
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
                if (!serverTakesConnections()) {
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

bool xDisplayLost(int waitMs) noexcept
{
    return xServerWatch.displayLost(waitMs);
}

} // namespace loomvane

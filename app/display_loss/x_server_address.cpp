// Where the X server takes connections, for the watch set up before Qt connects.
#include "app/display_loss/x_server_address.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

namespace loomvane {
namespace {

// The display's number in "N" or "N.S"; -1 when it is not one.
int displayNumber(QByteArray rest)
{
    if (const qsizetype dot = rest.indexOf('.'); dot >= 0)
        rest.truncate(dot);
    bool ok = false;
    const int number = rest.toInt(&ok);
    return ok && number >= 0 && number < 60000 ? number : -1;
}

// The abstract name first, then the file.
void addLocal(std::vector<XServerAddress>& addresses, int number)
{
    char path[64];
    const int pathLength = std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%d", number);
    for (const bool abstract : {true, false}) {
        XServerAddress server;
        auto* address = reinterpret_cast<sockaddr_un*>(&server.address);
        address->sun_family = AF_UNIX;
        std::memcpy(address->sun_path + (abstract ? 1 : 0), path, std::size_t(pathLength));
        server.length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                  std::size_t(pathLength) + (abstract ? 0 : 1));
        addresses.push_back(server);
    }
}

void addTcp(std::vector<XServerAddress>& addresses, const QByteArray& host, int number)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const QByteArray port = QByteArray::number(6000 + number);
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return;
    for (const addrinfo* at = found; at; at = at->ai_next) {
        if (at->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        XServerAddress server;
        std::memcpy(&server.address, at->ai_addr, at->ai_addrlen);
        server.length = at->ai_addrlen;
        addresses.push_back(server);
    }
    ::freeaddrinfo(found);
}

} // namespace

std::vector<XServerAddress> xServerAddresses(const QByteArray& display)
{
    std::vector<XServerAddress> addresses;
    QByteArray name = display;
    if (name.startsWith("tcp/"))
        name = name.mid(4);
    const qsizetype colon = name.lastIndexOf(':');
    if (colon < 0 || name.mid(colon + 1).startsWith(':')) // "host::N" is DECnet
        return addresses;
    const QByteArray host = name.left(colon);
    const int number = displayNumber(name.mid(colon + 1));
    if (number < 0)
        return addresses;
    if (host.isEmpty() || host == "unix")
        addLocal(addresses, number);
    else
        addTcp(addresses, host, number);
    return addresses;
}

int connectToXServer(const XServerAddress& server, int waitMs) noexcept
{
    const int family = reinterpret_cast<const sockaddr*>(&server.address)->sa_family;
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int failure = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&server.address), server.length) != 0)
        failure = errno; // a full local queue says EAGAIN, and the socket stays unconnected
    if (failure == EINPROGRESS) {
        pollfd connected{fd, POLLOUT, 0};
        failure = ETIMEDOUT;
        if (::poll(&connected, 1, waitMs) == 1) {
            socklen_t length = sizeof failure;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0)
                failure = errno;
        }
    }
    if (failure != 0) {
        ::close(fd);
        errno = failure;
        return -1;
    }
    return fd;
}

} // namespace loomvane

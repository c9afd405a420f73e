#pragma once

// Where the X server takes connections, for the watch set up before Qt connects.

#include <QByteArray>
#include <sys/socket.h>
#include <vector>

namespace loomvane {

// One place an X server takes connections: a socket on this machine (abstract or in
// /tmp/.X11-unix) or a TCP address.
struct XServerAddress
{
    sockaddr_storage address = {};
    socklen_t length = 0;
};

// Where the display named by DISPLAY is, in the order libxcb tries: ":N", ":N.S" and "unix:N"
// on this machine; "host:N", "tcp/host:N" (ssh's forwarding, a thin client) over TCP to port
// 6000 + N, the host's addresses as the resolver gives them. Empty for what names neither.
std::vector<XServerAddress> xServerAddresses(const QByteArray& display);

// A non-blocking socket connected to the address, or -1 with errno set: EAGAIN when a local
// server's queue is full, ETIMEDOUT when a TCP connection is not made within waitMs.
// Async-signal-safe.
int connectToXServer(const XServerAddress& server, int waitMs) noexcept;

} // namespace loomvane

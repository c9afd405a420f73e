// Our output: text onto standard error, at any moment and from anywhere, never blocking.
#include "app/output/standard_error.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace loomvane {
namespace {

// Standard error as the program was given it: descriptor 2, or where that went once descriptor
// 2 became the relay's pipe.
std::atomic<int> realDescriptor = STDERR_FILENO;

// Hands text to put a piece at a time until all is taken or put takes nothing (<= 0).
template <typename Put> void putWhileTaken(std::string_view text, Put put)
{
    while (!text.empty()) {
        const ssize_t taken = put(text);
        if (taken <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(taken));
    }
}

// What fits now, nothing more: writes while poll() says the descriptor takes more at once.
void writeWhatFits(int fd, std::string_view text)
{
    putWhileTaken(text, [fd](std::string_view rest) -> ssize_t {
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, 0) != 1 || (ready.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return 0;
        return ::write(fd, rest.data(), rest.size());
    });
}

// Non-blocking whatever the descriptor's flags, with no signal; a socket only.
void sendWhatFits(int fd, std::string_view text)
{
    putWhileTaken(text, [fd](std::string_view rest) {
        return ::send(fd, rest.data(), rest.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    });
}

// Into a pipe or a terminal through a description of our own opened non-blocking: setting
// O_NONBLOCK on standard error's would change it for every process that shares it, and a
// terminal whose output is stopped blocks a write that poll() said it would take. A pipe with
// no reader left refuses the open. Without /proc, only what poll() says fits.
void writeNonBlocking(int real, std::string_view text)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", real);
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENXIO)
            writeWhatFits(real, text);
        return;
    }
    putWhileTaken(text,
                  [fd](std::string_view rest) { return ::write(fd, rest.data(), rest.size()); });
    ::close(fd);
}

} // namespace

void setRealStandardError(int fd) noexcept
{
    realDescriptor = fd;
}

void writeStandardError(std::string_view text) noexcept
{
    const int savedErrno = errno;
    const int real = realDescriptor;
    struct stat info = {};
    if (::fstat(real, &info) == 0) {
        if (S_ISSOCK(info.st_mode))
            sendWhatFits(real, text);
        else if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))
            writeNonBlocking(real, text); // a pipe, a terminal, /dev/null
        else
            writeWhatFits(real, text); // a file
    }
    errno = savedErrno;
}

} // namespace loomvane

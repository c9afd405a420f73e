// Our output: what libraries write to descriptor 2, passed on from before Qt starts to the end.
#include "app/output/standard_error_relay.h"

#include "app/output/standard_error.h"

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace loomvane {
namespace {

std::atomic<int> readEnd = -1;
// One thread relays at a time, so the pieces of one write go out in order.
std::atomic_flag relaying = ATOMIC_FLAG_INIT;

bool neverBlocks(const struct stat& info)
{
    const bool devNull =
        S_ISCHR(info.st_mode) && major(info.st_rdev) == 1 && minor(info.st_rdev) == 3;
    return S_ISREG(info.st_mode) || devNull;
}

} // namespace

void relayStandardError()
{
    struct stat info = {};
    if (readEnd >= 0 || ::fstat(STDERR_FILENO, &info) != 0 || neverBlocks(info))
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    const int real = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    // Descriptor 2 stays inheritable, as it was.
    if (real < 0 || ::dup2(ends[1], STDERR_FILENO) != STDERR_FILENO) {
        for (const int fd : {ends[0], ends[1], real})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    ::close(ends[1]);
    setRealStandardError(real);
    readEnd = ends[0];
}

int standardErrorRelayReadEnd() noexcept
{
    return readEnd;
}

void relayPendingStandardError() noexcept
{
    const int fd = readEnd;
    if (fd < 0 || relaying.test_and_set())
        return;
    const int savedErrno = errno;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        writeStandardError(std::string_view(buffer, std::size_t(got)));
    relaying.clear();
    errno = savedErrno;
}

void relayStandardErrorFromEventLoop(QObject& owner)
{
    if (readEnd < 0)
        return;
    relayPendingStandardError();
    // Level-triggered, and every relay empties the pipe: it fires only when something came.
    auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner,
                     [] { relayPendingStandardError(); });
}

} // namespace loomvane

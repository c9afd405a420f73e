/*
 * Fills whichever of descriptors 0 to 2 are closed, and separately sets the process-wide SIGPIPE
 * action.
 */
#include "app/first_lines/standard_descriptors.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace loomvane {

void keepStandardDescriptorsOpen()
{
    // Ascending order makes open() land on fd: with 0 and 2 closed, 0 is filled before 2 is tried.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number: this one.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
}

void ignoreBrokenPipeSignal()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // An ignored signal stays ignored across exec, so child programs inherit this unless it is
    // reset.
    sigaction(SIGPIPE, &ignore, nullptr);
}

} // namespace loomvane

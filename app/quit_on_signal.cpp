#include "app/quit_on_signal.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace loomvane {
namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalCaught = 0;

extern "C" void writeSignal(int)
{
    const int savedErrno = errno;
    signalCaught = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void drainPipe()
{
    char buffer[16];
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace

void catchQuitSignals()
{
    if (signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return; // no pipe: the signals keep their default action
    }
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool takeQuitSignal()
{
    if (signalPipe[0] < 0)
        return false;
    drainPipe();
    const bool caught = signalCaught != 0;
    signalCaught = 0;
    return caught;
}

QuitOnSignal::QuitOnSignal(std::function<void()> quit) : quit_(std::move(quit))
{
    catchQuitSignals();
    if (signalPipe[0] < 0)
        return;
    // Level-triggered: a byte already waiting wakes the loop on its first pass.
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (takeQuitSignal())
            quit_();
    });
}

// The signals stay caught: one that arrives during the clean-up waits in the pipe, unread,
// while the program ends as it was already going to.
QuitOnSignal::~QuitOnSignal() = default;

} // namespace loomvane

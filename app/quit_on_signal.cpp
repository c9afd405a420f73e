#include "app/quit_on_signal.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace loomvane {
namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalCaught = 0;

// The deadline: a one-shot timer, made once, started by the first caught signal.
timer_t deadlineTimer{};
volatile std::sig_atomic_t deadlineReady = 0;
volatile std::sig_atomic_t deadlineStarted = 0;

void startDeadline()
{
    if (!deadlineReady || deadlineStarted)
        return;
    deadlineStarted = 1;
    const itimerspec once = {{0, 0}, {0, quitDeadlineMilliseconds * 1000 * 1000}};
    timer_settime(deadlineTimer, 0, &once, nullptr); // async-signal-safe
}

extern "C" void writeSignal(int)
{
    const int savedErrno = errno;
    signalCaught = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    startDeadline();
    errno = savedErrno;
}

// Whatever thread the main one is stuck in, the process ends as the signal asked. Nothing of
// Qt or of ours can be touched from here, so the kernel's closing of the descriptors is all the
// clean-up left: the display server and the bus drop the windows and names with them.
extern "C" void endAtDeadline(int)
{
    if (deadlineStarted)
        ::_exit(0);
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

void enforceQuitDeadline()
{
    if (deadlineReady || signalPipe[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = endAtDeadline;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGALRM, &action, nullptr) != 0)
        return;
    // A timer, not a thread: a process limit that forbids threads must not disarm it.
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    if (timer_create(CLOCK_MONOTONIC, &event, &deadlineTimer) != 0)
        return;
    deadlineReady = 1;
    if (signalCaught)
        startDeadline(); // one came before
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

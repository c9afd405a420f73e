// The quit signals from the first lines of main() to the end, and their deadline.
#include "app/quit/quit_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace loomvane {
namespace {

// The caught signals, kept in a socket pair until the event loop reads them, and the deadline
// the first of them starts: a one-shot timer, made once.
class QuitSignals
{
public:
    // Opens the socket pair and sets the handlers, once; without a socket pair the signals
    // keep their default action.
    void catchSignals();
    bool catching() const { return socketPair_[0] >= 0; }
    int readEnd() const { return socketPair_[0]; }
    void enforceDeadline();
    // Whether a caught signal is still waiting; reading it clears it.
    bool take();

    // From the handlers: only async-signal-safe calls.
    void caught() noexcept;
    bool deadlineStarted() const noexcept { return deadlineStarted_ != 0; }

private:
    void startDeadline() noexcept;
    void drain();

    int socketPair_[2] = {-1, -1}; // read by the event loop, written by the handler
    volatile std::sig_atomic_t caught_ = 0;
    timer_t deadlineTimer_{};
    volatile std::sig_atomic_t deadlineReady_ = 0;
    volatile std::sig_atomic_t deadlineStarted_ = 0;
};

// A handler takes no argument, so the one object is here for it to reach. Constant-initialised
// and without a destructor, it is whole for a signal at any moment of the process's life, also
// inside exit()'s clean-up.
constinit QuitSignals quitSignals;

extern "C" void writeSignal(int)
{
    quitSignals.caught();
}

// Whatever thread the main one is stuck in, the process ends as the signal asked. Nothing of
// Qt or of ours can be touched from here, so the kernel's closing of the descriptors is all the
// clean-up left: the display server and the bus drop the windows and names with them.
extern "C" void endAtDeadline(int)
{
    if (quitSignals.deadlineStarted())
        ::_exit(0);
}

void QuitSignals::caught() noexcept
{
    const int savedErrno = errno;
    caught_ = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(socketPair_[1], &byte, 1);
    startDeadline();
    errno = savedErrno;
}

void QuitSignals::startDeadline() noexcept
{
    if (!deadlineReady_ || deadlineStarted_)
        return;
    deadlineStarted_ = 1;
    const itimerspec once = {{0, 0}, {0, quitDeadlineMilliseconds * 1000 * 1000}};
    timer_settime(deadlineTimer_, 0, &once, nullptr); // async-signal-safe
}

void QuitSignals::catchSignals()
{
    if (catching())
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, socketPair_) != 0) {
        socketPair_[0] = socketPair_[1] = -1;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void QuitSignals::enforceDeadline()
{
    if (deadlineReady_ || !catching())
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
    if (timer_create(CLOCK_MONOTONIC, &event, &deadlineTimer_) != 0)
        return;
    deadlineReady_ = 1;
    if (caught_)
        startDeadline(); // one came before
}

void QuitSignals::drain()
{
    char buffer[16];
    while (::read(socketPair_[0], buffer, sizeof buffer) > 0) {
    }
}

bool QuitSignals::take()
{
    if (!catching())
        return false;
    drain();
    const bool caught = caught_ != 0;
    caught_ = 0;
    return caught;
}

} // namespace

void catchQuitSignals()
{
    quitSignals.catchSignals();
}

void enforceQuitDeadline()
{
    quitSignals.enforceDeadline();
}

bool takeQuitSignal()
{
    return quitSignals.take();
}

QuitOnSignal::QuitOnSignal(std::function<void()> quit) : quit_(std::move(quit))
{
    if (!quitSignals.catching())
        return;
    // Level-triggered: a byte already waiting wakes the loop on its first pass.
    notifier_ = new QSocketNotifier(quitSignals.readEnd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (takeQuitSignal())
            quit_();
    });
}

// The signals stay caught: one that arrives during the clean-up waits in the socket, unread,
// while the program ends as it was already going to.
QuitOnSignal::~QuitOnSignal() = default;

} // namespace loomvane

// While the session is joined before Qt starts: a time limit on a library that waits for ever.
#include "app/before_qt/impatience.h"

#include <atomic>
#include <unistd.h>

namespace loomvane {
namespace {

// A signal handler takes no object: this is how it finds the attempt under way, set while its
// handler is.
std::atomic<Impatience*> current = nullptr;

// Only there to interrupt a blocking read or connect on this thread.
extern "C" void noteImpatience(int)
{
    if (Impatience* impatience = current)
        impatience->runOut();
}

} // namespace

Impatience::Impatience(long milliseconds)
{
    current = this;
    struct sigaction action = {};
    action.sa_handler = noteImpatience;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the blocking call must return
    if (sigaction(signal_, &action, &previous_) != 0) {
        current = nullptr;
        return;
    }
    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal_;
    event._sigev_un._tid = ::gettid(); // sigev_notify_thread_id, which glibc 2.36 does not name
    if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
        sigaction(signal_, &previous_, nullptr);
        current = nullptr;
        return;
    }
    armed_ = true;
    constexpr long million = 1000 * 1000;
    const itimerspec schedule = {{0, 50 * million},
                                 {milliseconds / 1000, milliseconds % 1000 * million}};
    timer_settime(timer_, 0, &schedule, nullptr);
}

Impatience::~Impatience()
{
    if (!armed_)
        return;
    timer_delete(timer_);
    sigaction(signal_, &previous_, nullptr);
    current = nullptr;
}

} // namespace loomvane

#pragma once

// While the session is joined before Qt starts: a time limit on a library that waits for ever.

#include <csignal>
#include <ctime>

namespace loomvane {

// A limit on how long this thread may wait inside a library that waits without one (libICE and
// libSM read and connect blocking): once the time runs out, and then every 50 ms until the
// object goes, a signal aimed at this thread alone interrupts whatever call it blocks in, which
// then fails with EINTR. One at a time, on any one thread.
class Impatience
{
public:
    explicit Impatience(long milliseconds);
    ~Impatience();
    Impatience(const Impatience&) = delete;
    Impatience& operator=(const Impatience&) = delete;

    // Whether the timer could be set: without it the wait is not to be started at all.
    bool armed() const { return armed_; }
    // Whether the time has run out.
    bool spent() const { return spent_ != 0; }
    // From the handler.
    void runOut() noexcept { spent_ = 1; }

private:
    const int signal_ = SIGRTMIN;
    volatile std::sig_atomic_t spent_ = 0;
    struct sigaction previous_ = {};
    timer_t timer_{};
    bool armed_ = false;
};

} // namespace loomvane

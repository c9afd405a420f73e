#include "app/session_manager.h"

#include "app/standard_error.h"
#include "app/text_lines.h"

#include <QCoreApplication>
#include <X11/ICE/ICElib.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/eventfd.h>
#include <unistd.h>

namespace loomvane {
namespace {

// libICE's default handler calls exit(1). Qt's notifier on the connection would then fire for
// ever on the closed socket, so the descriptor is swapped for one that never becomes readable;
// libICE, which no longer reads or writes a broken connection, closes it when Qt ends the
// session.
extern "C" void keepRunningWithoutTheManager(IceConn connection)
{
    const int socket = IceConnectionNumber(connection);
    const int quiet = ::eventfd(0, EFD_CLOEXEC);
    if (socket < 0 || quiet < 0)
        return;
    ::dup3(quiet, socket, O_CLOEXEC);
    ::close(quiet);
}

// A timer aimed at this thread alone, first after the patience runs out and then every 50 ms,
// until the connection attempt has given up.
class Impatience
{
public:
    Impatience();
    ~Impatience();
    Impatience(const Impatience&) = delete;
    Impatience& operator=(const Impatience&) = delete;

    // Whether the timer could be set: without it the attempt is not made at all.
    bool armed() const { return armed_; }
    // Whether the patience has run out.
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

// A signal handler takes no object: this is how it finds the attempt under way, set while its
// handler is.
std::atomic<Impatience*> current = nullptr;

// Only there to interrupt a blocking read or connect on this thread.
extern "C" void noteImpatience(int)
{
    if (Impatience* impatience = current)
        impatience->runOut();
}

Impatience::Impatience()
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
                                 {sessionManagerPatienceMilliseconds / 1000,
                                  sessionManagerPatienceMilliseconds % 1000 * million}};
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

} // namespace

void prepareSessionManagement()
{
    IceSetIOErrorHandler(keepRunningWithoutTheManager);
    char* manager = std::getenv("SESSION_MANAGER");
    if (!manager || !*manager)
        return;
    // Only Qt's X11 plugin joins the session.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform).substr(0, 3) != "xcb")
        return;
    IceConn connection = nullptr;
    char error[256] = "";
    bool outOfPatience = false;
    {
        const Impatience impatience;
        if (!impatience.armed())
            return; // Qt connects as it always has
        connection = IceOpenConnection(manager, nullptr, False, 0, sizeof error, error);
        outOfPatience = impatience.spent();
    }
    if (connection) {
        // It answers. libICE would hand this connection to Qt's libSM, but its reuse check
        // reads protocol tables that a connection without a protocol does not have; Qt makes
        // its own.
        IceCloseConnection(connection);
        return;
    }
    if (outOfPatience)
        writeStandardError(
            textLine(QCoreApplication::translate(
                         "SessionManager",
                         "loomvane: the session manager (%1) does not answer; going on without it"),
                     manager));
    // Qt would only fail again, or wait again.
    ::unsetenv("SESSION_MANAGER");
}

} // namespace loomvane

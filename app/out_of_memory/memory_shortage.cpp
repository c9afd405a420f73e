// Memory run out, at any moment of a run: told apart, and the end with one line that says so.
#include "app/out_of_memory/memory_shortage.h"

#include "app/output/last_line.h"
#include "app/output/lines.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace loomvane {

bool memoryShort() noexcept
{
    const int savedErrno = errno;
    void* room = ::mmap(nullptr, memoryShortReserve, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    const bool shortOfRoom = room == MAP_FAILED;
    if (!shortOfRoom)
        ::munmap(room, memoryShortReserve);
    errno = savedErrno;
    return shortOfRoom;
}

const std::string& memoryShortLine()
{
    static const std::string line = [] {
        rlimit limit = {};
        if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return textLine(
                QCoreApplication::translate("MemoryShortage", "loomvane: out of memory; ending"));
        return textLine(QCoreApplication::translate(
                            "MemoryShortage",
                            "loomvane: out of memory (the address space is limited to %1 MiB, "
                            "ulimit -v); ending")
                            .arg(limit.rlim_cur >> 20));
    }();
    return line;
}

namespace {

std::terminate_handler previousTerminate = nullptr;

bool uncaughtOutOfMemory() noexcept
{
    if (const std::exception_ptr uncaught = std::current_exception()) {
        try {
            std::rethrow_exception(uncaught);
        } catch (const std::bad_alloc&) {
            return true;
        } catch (...) {
        }
    }
    return memoryShort();
}

[[noreturn]] void onTerminate() noexcept
{
    if (uncaughtOutOfMemory())
        endWithLine(memoryShortLine());
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

// The faults, then the aborts: GLib's for a failed allocation (abort(), or a breakpoint from
// g_error()), which nothing else looks at.
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGTRAP};
constexpr std::size_t firstAbort = 2;
struct sigaction previousFaultActions[std::size(faultSignals)] = {};

extern "C" void onFaultForWantOfMemory(int signal, siginfo_t* info, void*)
{
    if (memoryShort())
        endWithLine(memoryShortLine());
    for (std::size_t i = 0; i < std::size(faultSignals); ++i)
        if (faultSignals[i] == signal)
            sigaction(signal, &previousFaultActions[i], nullptr);
    // A fault comes again when the instruction runs again on return; a sent signal, or a
    // breakpoint, which returns past itself, does not.
    if (info->si_code <= 0 || signal == SIGTRAP)
        raise(signal);
}

void watch(std::size_t from, std::size_t to)
{
    struct sigaction action = {};
    action.sa_sigaction = onFaultForWantOfMemory;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    for (std::size_t i = from; i < to; ++i)
        sigaction(faultSignals[i], &action, &previousFaultActions[i]);
}

} // namespace

void endForWantOfMemoryWithOneLine()
{
    (void)memoryShortLine(); // made now, while there is memory
    if (std::get_terminate() == onTerminate)
        return;
    previousTerminate = std::set_terminate(onTerminate);
    watch(firstAbort, std::size(faultSignals));
}

void watchFaultsForWantOfMemory()
{
    static bool watching = false;
    if (std::get_terminate() == onTerminate && !std::exchange(watching, true))
        watch(0, firstAbort);
}

} // namespace loomvane

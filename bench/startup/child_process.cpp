/*
 * Starts a program and follows it to its end, with the pid for signals, reaping and /proc, and a
 * pidfd that poll can wait on with a time limit. The constructor obtains both or throws. waitFor
 * and kill reap the child and keep its raw wait status in status_; from then on they return that
 * and leave the pid alone, since the kernel may give it to another process. The destructor kills a
 * child not yet reaped.
 */
#include "child_process.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace loomvane::bench {

namespace {

std::runtime_error systemError(const std::string& what, int error)
{
    return std::runtime_error(what + ": " + std::strerror(error));
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv)
{
    if (argv.empty())
        throw std::runtime_error("no program to start");
    // These point into argv's strings, and the closing null ends the list for posix_spawnp.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child's standard output joins our standard error, keeping our own standard output free
    // of it.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    // Returns the error number itself, so errno is not consulted.
    const int error = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw systemError("cannot start " + argv[0], error);

    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ < 0) {
        // Saved first, because kill may change errno. The child must be ended here: no destructor
        // runs when a constructor throws.
        const int openError = errno;
        kill();
        throw systemError("pidfd_open", openError);
    }
}

ChildProcess::~ChildProcess()
{
    if (!status_ && pid_ > 0)
        kill();
    if (pidfd_ >= 0)
        close(pidfd_);
}

bool ChildProcess::running()
{
    return !waitFor(std::chrono::milliseconds(0));
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout)
{
    if (status_)
        return status_;
    pollfd fd{pidfd_, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
    // A timeout and an interrupted poll both return nothing, so an empty result does not prove
    // that the full time has passed.
    if (ready <= 0)
        return std::nullopt;
    int status = 0;
    // The pidfd is readable once the child has ended, so this does not block.
    if (waitpid(pid_, &status, 0) == pid_)
        status_ = status;
    return status_;
}

int ChildProcess::kill()
{
    if (status_)
        return *status_;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    return status;
}

// Sums the first schedstat number, nanoseconds on a CPU, over the threads present now; ended
// threads are not counted. 1500000 and 500000 give 2.0 ms. NaN means nothing could be read, as
// distinct from 0 ms used.
double ChildProcess::cpuMs() const
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    std::error_code error;
    double ns = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu) {
            ns += onCpu;
            any = true;
        }
    }
    return any ? ns / 1e6 : std::nan("");
}

// Takes the raw wait status, not an exit code: 256 gives "exit 1", 9 gives "signal 9".
std::string ChildProcess::describe(int status)
{
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

} // namespace loomvane::bench

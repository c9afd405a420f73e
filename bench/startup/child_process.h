#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace loomvane::bench {

// A program started by the probe: spawned, watched through a pidfd, closed and reaped.
class ChildProcess
{
public:
    // Starts argv[0] (searched on PATH) with stdin from /dev/null and stdout sent to our
    // stderr, so its chatter never mixes with the probe's figures. Throws on failure.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Readable when the process has ended; for poll().
    int exitFd() const { return pidfd_; }
    bool running();
    // Waits up to `timeout` for the end; the raw wait status once reaped.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    // SIGKILL and reap; the wait status.
    int kill();
    // CPU time its threads have used so far, in ms (/proc/PID/task/*/schedstat); a thread
    // that has ended no longer counts. Not-a-number once the process is gone.
    double cpuMs() const;
    // Wait status as a word: "exit 0", "signal 9".
    static std::string describe(int status);

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
};

} // namespace loomvane::bench

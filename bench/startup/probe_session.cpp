/*
 * Starts a program, waits for its first paint, and later closes and reaps it. A measured run calls
 * startProgram and then closeProgram; a control session puts a loop between the two that obeys
 * commands from stdin while it watches the X connection and the process. The StartedProgram passed
 * between them owns the process and carries the window to click and close.
 */
#include "probe_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace loomvane::bench {

StartedProgram startProgram(XDisplay& display, const ProbeTarget& target,
                            std::chrono::milliseconds timeout)
{
    // Has to come before the spawn: its constructor asks for the root window's events, and a
    // window created earlier would go unreported.
    WindowWatch watch(display, target.caption);
    const auto spawned = ProbeClock::now();
    auto process = std::make_unique<ChildProcess>(target.command);
    const StartupTimes times = watch.wait(*process, spawned, timeout);
    return StartedProgram{std::move(process), times};
}

ProgramEnd closeProgram(XDisplay& display, StartedProgram& program,
                        std::chrono::milliseconds timeout)
{
    ChildProcess& process = *program.process;
    // A zero wait only asks whether it has ended. Ending before the close request is never clean,
    // even with exit code 0.
    if (const auto status = process.waitFor(std::chrono::milliseconds(0)))
        return {"ended early: " + ChildProcess::describe(*status), false};
    // Without WM_DELETE_WINDOW there is nothing to wait for, so the timeout is skipped.
    if (!display.requestClose(program.times.window)) {
        process.kill();
        return {"killed: the window takes no WM_DELETE_WINDOW", false};
    }
    if (const auto status = process.waitFor(timeout)) {
        const std::string how = ChildProcess::describe(*status);
        // Compares the text of describe, so a change of its wording would make clean runs count as
        // failed.
        return {how, how == "exit 0"};
    }
    process.kill();
    return {"killed: still running " + std::to_string(timeout.count()) + " ms after the close",
            false};
}

namespace {

// Handles one command line; false when it asks to close.
bool obey(XDisplay& display, const StartedProgram& program, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty())
        return true;
    if (command == "close")
        return false;
    int x = 0;
    int y = 0;
    // A click without two numbers, such as "click 5", falls through to the unknown command answer.
    if (command == "click" && words >> x >> y) {
        if (display.click(program.times.window, x, y))
            std::printf("ok click %d %d\n", x, y);
        else
            std::printf("error click: the window is gone\n");
    } else {
        std::printf("error unknown command: %s\n", line.c_str());
    }
    // Stdout to a pipe is buffered in blocks; unflushed, the answer would not reach whoever waits
    // for it.
    std::fflush(stdout);
    return true;
}

} // namespace

int runControlSession(XDisplay& display, const ProbeOptions& options)
{
    StartedProgram program = startProgram(display, options.target, options.timeout);
    std::printf("ready pid=%d window=0x%x mapped_ms=%.1f painted_ms=%.1f cpu_ms=%.1f\n",
                program.process->pid(), program.times.window, program.times.mappedMs,
                program.times.paintedMs, program.times.cpuMs);
    std::fflush(stdout);

    std::string pending;
    bool open = true;
    while (open) {
        // Events may already sit in xcb's queue, where poll can't see them, and unread ones on the
        // socket would make poll return at once every time.
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection()))
            std::free(event);
        pollfd fds[] = {{STDIN_FILENO, POLLIN, 0},
                        {display.fd(), POLLIN, 0},
                        {program.process->exitFd(), POLLIN, 0}};
        // After EINTR the revents are still zero, so the checks below just start the loop again.
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            break;
        if (fds[2].revents & POLLIN) {
            const auto status = program.process->waitFor(std::chrono::milliseconds(0));
            std::printf("ended by itself: %s\n",
                        ChildProcess::describe(status.value_or(-1)).c_str());
            return 1;
        }
        // A closed pipe may report only POLLHUP; the read then gives 0 and ends the loop.
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[512];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            break; // end of input: close
        pending.append(buffer, static_cast<std::size_t>(got));
        // One read may bring several lines or part of one: "close\ncl" yields one command and
        // leaves "cl" in pending.
        for (std::size_t end; open && (end = pending.find('\n')) != std::string::npos;) {
            open = obey(display, program, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    const ProgramEnd end = closeProgram(display, program, options.closeTimeout);
    std::printf("closed end=\"%s\"\n", end.how.c_str());
    return end.clean ? 0 : 1;
}

} // namespace loomvane::bench

#pragma once

#include "child_process.h"
#include "x_display.h"

#include <chrono>
#include <map>
#include <string>

namespace loomvane::bench {

using ProbeClock = std::chrono::steady_clock;

// When a started program's window appeared, in milliseconds after the spawn.
struct StartupTimes
{
    xcb_window_t window = 0;
    double mappedMs = 0;  // the window is mapped and viewable
    double paintedMs = 0; // the first drawing into it reached the server
    double cpuMs = 0;     // CPU time the program had used by then: less swayed by the load
};

// Finds a program's top-level window by caption and times its map and first paint.
// Create it before spawning the program, so that no window it makes goes unseen. Windows
// may be reparented by a window manager: the client window is followed, whatever its frame.
class WindowWatch
{
public:
    WindowWatch(XDisplay& display, std::string caption);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Throws when the program ends first or `timeout` passes.
    StartupTimes wait(ChildProcess& program, ProbeClock::time_point spawned,
                      std::chrono::milliseconds timeout);

private:
    void handle(const xcb_generic_event_t& event);
    void windowCreated(xcb_window_t window);
    void check(xcb_window_t window);
    xcb_window_t findClient(xcb_window_t window, int depth);
    void finish();

    XDisplay& display_;
    std::string caption_;
    pid_t pid_ = 0;
    std::map<xcb_window_t, uint32_t> damage_;
    std::map<xcb_window_t, ProbeClock::time_point> firstDamage_;
    xcb_window_t client_ = 0;
    std::optional<ProbeClock::time_point> mapped_;
    std::optional<ProbeClock::time_point> painted_;
};

} // namespace loomvane::bench

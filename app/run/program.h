#pragma once

// The run of the program, from the checks before Qt to the exit code.

#include <functional>

namespace loomvane {

class TApplication;

// How a run is made: the main form's creation (tests swap it to make start-up fail) and
// whether the run is the whole process.
struct RunOptions
{
    std::function<void(TApplication&)> createMainForm;
    // The program is the whole process, not a test driving it in its own: it may end the
    // process itself (a signal's deadline; on Wayland, once everything of ours is gone).
    bool wholeProcess = false;
};

// The program's own: its main window, in a process of its own.
RunOptions loomvaneRunOptions();

// The whole life of the program: units up in order, the application object, the main window,
// the event loop, the clean-up and the units down in reverse. Returns the exit code: 0 after
// the main window closed (or SIGTERM, SIGINT, SIGHUP), 1 when start-up failed before the loop
// ran.
int runProgram(const RunOptions& options = loomvaneRunOptions());

} // namespace loomvane

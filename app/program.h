#pragma once

#include <functional>

namespace loomvane {

class TApplication;

// What start-up builds; tests swap the main form's creation to make start-up fail.
struct ProgramParts
{
    std::function<void(TApplication&)> createMainForm;
    // The program is the whole process, not a test driving it in its own: it may end the
    // process itself (a signal's deadline; on Wayland, once everything of ours is gone).
    bool wholeProcess = false;
};

ProgramParts loomvaneParts();

// The whole life of the program: units up in order, the application object, the main window,
// the event loop, the clean-up and the units down in reverse. Returns the exit code: 0 after
// the main window closed (or SIGTERM, SIGINT, SIGHUP), 1 when start-up failed before the loop
// ran.
int runProgram(const ProgramParts& parts = loomvaneParts());

} // namespace loomvane

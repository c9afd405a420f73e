#pragma once

#include "probe_options.h"
#include "window_watch.h"

#include <memory>

namespace loomvane::bench {

// One start of a program: the process and when its window appeared.
struct StartedProgram
{
    std::unique_ptr<ChildProcess> process;
    StartupTimes times;
};

// How a program ended after its window was asked to close.
struct ProgramEnd
{
    std::string how;    // "exit 0", "killed: ..."
    bool clean = false; // ended by itself with exit code 0
};

// Spawns the target (clock started just before the spawn) and waits for its first paint.
StartedProgram startProgram(XDisplay& display, const ProbeTarget& target,
                            std::chrono::milliseconds timeout);

// Closes the window as a user would and reaps the program; kills it if that does not end it.
ProgramEnd closeProgram(XDisplay& display, StartedProgram& program,
                        std::chrono::milliseconds timeout);

// --control: reports "ready", then obeys "click X Y" and "close" lines on stdin until close
// or end of input. Returns the probe's exit code.
int runControlSession(XDisplay& display, const ProbeOptions& options);

} // namespace loomvane::bench

// The process's first lines, before any thread or descriptor, then the run.
#include "app/first_lines/standard_descriptors.h"
#include "app/quit/quit_signals.h"
#include "app/run/program.h"

// The program reads no arguments: Qt is handed none of them.
int main()
{
    // Before anything can open or write to a pipe or socket, and before Qt starts its threads.
    loomvane::keepStandardDescriptorsOpen();
    loomvane::ignoreBrokenPipeSignal();
    // First of all, so that a logout or a SIGTERM during start-up is kept, not fatal.
    loomvane::catchQuitSignals();
    return loomvane::runProgram();
}

#include "app/program.h"
#include "app/quit_on_signal.h"

// The program reads no arguments: Qt is handed none of them.
int main()
{
    // First of all, so that a logout or a SIGTERM during start-up is kept, not fatal.
    loomvane::catchQuitSignals();
    return loomvane::runProgram();
}

#pragma once

// The watch on the X server from before Qt connects: whether the display has gone, and a fault
// during start-up with the display gone turned into the end for a lost display.

struct xcb_connection_t;

namespace loomvane {

// Whether the X display the program runs on has gone, told without asking Qt. Before Qt
// connects, a socket of our own is connected to the X server named by DISPLAY (on this machine
// or over TCP) and nothing is ever sent on it: the server closing it, and taking no
// connection any more, means the server has gone. Once Qt has connected, its connection
// broken means the same.
//
// While start-up runs, a segmentation or bus fault goes through here: Qt's platform start-up
// dereferences replies it never got when the X server goes away under it, so a fault with the
// display gone ends the process through the run's DisplayLoss. Any other fault goes on as it
// would have: the handler that was there before runs, or the process crashes.
void watchXServerDuringStartUp();
// Start-up is over: faults are no longer looked at and our socket is closed.
void stopWatchingStartUp();

// Qt's connection to the X server, or null when there is none (any more) to look at.
void watchXConnection(xcb_connection_t* connection);

// Whether Qt's connection broke because libxcb could not get memory for it. Async-signal-safe.
bool xConnectionOutOfMemory() noexcept;

// Whether the display has gone; waits up to waitMs for a server that is going to finish going.
// Async-signal-safe.
bool xDisplayLost(int waitMs = 0) noexcept;

} // namespace loomvane

#pragma once

// Memory run out, at any moment of a run: told apart, and the end with one line that says so.

#include <string>

namespace loomvane {

// Memory (the address space, which `ulimit -v` limits) run out: Qt then fails in ways that
// name something else (no platform plugin, a broken display connection) or paints no more.

// Whether the address space has too little room left to go on: a reservation of
// memoryShortReserve bytes, which touches no memory, is refused. Async-signal-safe.
bool memoryShort() noexcept;
inline constexpr std::size_t memoryShortReserve = std::size_t(32) << 20;

// The line for it, naming the limit when there is one, ready for standard error. Made on the
// first call, which comes before memory can have run short (from the first lines of main).
const std::string& memoryShortLine();

// Out of memory, what would end the process with a signal and a core ends it with that line
// and exit code 1 instead: an exception nothing catches (std::terminate()) when it is
// std::bad_alloc or memory has run short, and, once start-up is over, a segmentation or bus
// fault when memory has run short (Qt 6.4 writes into images it could not allocate, a window
// icon's among them; during start-up the X server's watch looks at faults, memory too). Any
// other goes on as it would have. For the program's own process only; before Qt starts.
void endForWantOfMemoryWithOneLine();
// Start-up is over: faults are looked at from now on, if the above was asked for.
void watchFaultsForWantOfMemory();

} // namespace loomvane

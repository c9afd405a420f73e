#pragma once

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

// An exception nothing catches ends the process through std::terminate(), which aborts with a
// core; when it is std::bad_alloc, or memory has run short, it ends with that line and exit
// code 1 instead. For the program's own process only.
void endUncaughtOutOfMemoryWithOneLine();

} // namespace loomvane

#pragma once

#include <cstddef>
#include <string_view>

namespace loomvane {

// SIGPIPE is ignored for the rest of the process's life (and so on every thread): a write to a
// pipe or socket whose reader has gone fails with EPIPE instead of ending the program.
void ignoreBrokenPipeSignal();

// Standard input, output and error, where closed, are opened on /dev/null, so that no socket
// or file the program opens later takes their numbers and gets their writes.
void keepStandardDescriptorsOpen();

// Writes text to standard error without ever blocking or raising a signal: what a full pipe
// nobody reads, a pipe whose reader has gone or a closed standard error cannot take is left
// out. Async-signal-safe. Leaves errno as it was.
void writeStandardError(std::string_view text) noexcept;

// Where writeStandardError writes from now on: the descriptor that standard error as the
// program was given it has moved to (see standard_error_relay.h).
void setRealStandardError(int fd) noexcept;

} // namespace loomvane

#pragma once

// Our output: text onto standard error, at any moment and from anywhere, never blocking.

#include <cstddef>
#include <string_view>

namespace loomvane {

// Writes text to standard error without ever blocking or raising a signal: what a full pipe
// nobody reads, a pipe whose reader has gone or a closed standard error cannot take is left
// out. Async-signal-safe. Leaves errno as it was.
void writeStandardError(std::string_view text) noexcept;

// Where writeStandardError writes from now on: the descriptor that standard error as the
// program was given it has moved to (see standard_error_relay.h).
void setRealStandardError(int fd) noexcept;

} // namespace loomvane

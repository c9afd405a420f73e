#pragma once

// Our last words: the one line that says why the process ends here, then the end.

#include <string_view>

namespace loomvane {

// Writes the line to standard error as writeStandardError does and ends the process at once
// with exit code 1, nothing cleaned up: where a fault, a dead library or a missing resource
// leaves nothing that clean-up could save. Async-signal-safe.
[[noreturn]] void endWithLine(std::string_view line) noexcept;

} // namespace loomvane

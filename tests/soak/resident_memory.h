#pragma once

#include <cstdint>

namespace loomvane::soak {

// The process's resident set size (VmRSS) in bytes, or -1 where /proc cannot tell.
std::int64_t residentBytes();

} // namespace loomvane::soak

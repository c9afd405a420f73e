/*
 * Scans /proc/self/status for the VmRSS line and converts its figure from kibibytes to bytes.
 */
#include "resident_memory.h"

#include <cstdio>
#include <cstring>

namespace loomvane::soak {

std::int64_t residentBytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long long kib = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            std::sscanf(line + 6, "%lld", &kib);
            break;
        }
    }
    std::fclose(status);
    // kib is still -1 when no figure was read; 2048 becomes 2097152 bytes.
    return kib < 0 ? -1 : kib * 1024;
}

} // namespace loomvane::soak

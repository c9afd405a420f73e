#include "runtime/format_settings.h"

#include <cstdint>
#include <cstdlib>

// Any text as a locale's time format: the separator is never longer than one character.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString format = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (loomvane::timeSeparatorFromTimeFormat(format).size() > 1)
        std::abort();
    return 0;
}

// Our last words: one line on standard error, then exit code 1.
#include "app/output/last_line.h"

#include "app/output/standard_error.h"

#include <cstdlib>

namespace loomvane {

void endWithLine(std::string_view line) noexcept
{
    writeStandardError(line);
    std::_Exit(1);
}

} // namespace loomvane

#pragma once

// A row of the tables that open the window at a desktop dpi where its content scales.
#include <ostream>

namespace e2e {

struct DpiRow
{
    const char* name;
    int dpi;
    int textHeight; // of the scaled font, as in the scaling test
};

inline void PrintTo(const DpiRow& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace e2e

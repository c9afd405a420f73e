#pragma once

namespace loomvane::chart {

// What one change did to a series' bars, as the accessibility layer reports it.
struct BarsChange
{
    enum Kind { Reset, Inserted, Removed };
    Kind kind = Reset;
    int index = -1; // the bar inserted or removed
};

} // namespace loomvane::chart

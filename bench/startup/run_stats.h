#pragma once

#include <cstddef>
#include <vector>

namespace loomvane::bench {

// The middle and the spread of a set of timings.
struct Spread
{
    double median = 0;
    double min = 0;
    double max = 0;
    double q1 = 0; // lower quartile
    double q3 = 0; // upper quartile
    std::size_t count = 0;
};

// The p-quantile (0..1) of sorted values, interpolated linearly between the two nearest
// ranks, so that the median of an even count is the mean of the middle two.
double quantile(const std::vector<double>& sorted, double p);

// Throws std::invalid_argument for no values.
Spread spreadOf(std::vector<double> values);

} // namespace loomvane::bench

/*
 * Reduces a set of timings to median, quartiles and range; spreadOf sorts its own copy, as
 * quantile relies on sorted input.
 */
#include "run_stats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace loomvane::bench {

double quantile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        throw std::invalid_argument("quantile of no values");
    // For {1, 2, 3, 4} and p = 0.25 the rank is 0.75: below is 0, weight 0.75, result 1.75.
    const double rank = std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // At p = 1 below is already the last index.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = rank - static_cast<double>(below);
    return sorted[below] + weight * (sorted[above] - sorted[below]);
}

Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        throw std::invalid_argument("spread of no values");
    std::sort(values.begin(), values.end());
    return Spread{quantile(values, 0.5),  values.front(),         values.back(),
                  quantile(values, 0.25), quantile(values, 0.75), values.size()};
}

} // namespace loomvane::bench

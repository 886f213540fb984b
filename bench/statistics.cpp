/*
 * Reduces a list of measurements to their count, median, nearest-rank 95th percentile and maximum.
 */
#include "bench/statistics.h"

#include <algorithm>
#include <cmath>

namespace ravaru::bench {

Summary summarize(std::vector<double> values) {
    Summary s;
    s.count = int(values.size());
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // With 10 values the rank is ceil(9.5) = 10, so p95 equals the maximum.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * double(n)));
    s.p95 = values[std::max<std::size_t>(rank, 1) - 1];
    s.max = values.back();
    return s;
}

} // namespace ravaru::bench

#pragma once

#include <vector>

namespace ravaru::bench {

// Median and 95th percentile (nearest rank) of timings in milliseconds or sizes.
struct Summary {
    int count = 0;
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Summary summarize(std::vector<double> values);

} // namespace ravaru::bench

#pragma once

#include "bench/statistics.h"

#include <QString>
#include <optional>
#include <vector>

namespace ravaru::bench {

// One line of the result table: our figure, the bare engine's figure for the same work
// when there is one, and the target.
struct ResultLine {
    QString metric;
    QString backend;
    QString unit; // "ms" or "MB"
    Summary ours;
    std::optional<Summary> bare;
    QString bareWhat; // how the bare figure was taken
    QString target;   // as text, e.g. "p95 <= 30"
    std::optional<bool> met;
};

// The table as text: median, 95th percentile, bare median and p95, ours / bare (medians),
// target and verdict, then a legend of the bare measurements.
QString formatTable(const std::vector<ResultLine>& lines);

} // namespace ravaru::bench

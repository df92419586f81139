// The statistics of one sample: a characteristic's values (tallybook), a
// column of gathered cells (sheetcompare).
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "export/characteristics.h"

namespace tabulix {

struct summary {
    std::size_t n = 0;
    double mean = 0.0;
    std::optional<double> s;  // sample standard deviation (n - 1); none when n < 2
    double min = 0.0;
    double max = 0.0;
    double range = 0.0;
    std::optional<double> cp;   // (USL - LSL) / 6s
    std::optional<double> cpk;  // min(USL - mean, mean - LSL) / 3s
    // The individuals control chart: MR-bar, the mean of the moving ranges
    // |x[i] - x[i-1]| in the values' order, and the control limits
    // mean +- 2.66 MR-bar; none when n < 2.
    std::optional<double> mr_bar;
    std::optional<double> ucl;
    std::optional<double> lcl;
};

// Statistics of the values against the limits. Cp needs both limits, Cpk
// takes the limits there are (USL alone at a natural boundary); both are
// none when n < 2 or s = 0. Mean and s are computed in two passes around the
// first value, so a large offset does not eat the spread.
summary summarize(std::span<const double> values, const tolerance_limits& limits);

// The control limits' factor for individuals: 3 / d2, d2 = 1.128 for moving
// ranges of two values.
inline constexpr double individuals_factor = 2.66;

}  // namespace tabulix

// The statistics of one characteristic's sample.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace tabulix::tallybook {

struct summary {
    std::size_t n = 0;
    double mean = 0.0;
    std::optional<double> s;  // sample standard deviation (n - 1); none when n < 2
    double min = 0.0;
    double max = 0.0;
    double range = 0.0;
    std::optional<double> cp;   // (USL - LSL) / 6s
    std::optional<double> cpk;  // min(USL - mean, mean - LSL) / 3s
};

// Statistics of the values against the limits nominal + up_tol (USL) and
// nominal + low_tol (LSL). Cp and Cpk are none when n < 2 or s = 0; a side
// whose tolerance is 0 is no limit: Cp is then none and Cpk uses the other
// side alone (none when both are 0). Mean and s are computed in two passes
// around the first value, so a large offset does not eat the spread.
summary summarize(std::span<const double> values, double nominal, double up_tol, double low_tol);

}  // namespace tabulix::tallybook

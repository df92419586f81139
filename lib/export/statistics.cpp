/*
 * Computes a sample's figures in stages and returns as soon as the next stage has no meaning,
 * leaving its optional results unset. Location and range need one value, spread and control limits
 * two, and the capability indices also a spread above zero.
 */
#include "export/statistics.h"

#include <algorithm>
#include <cmath>

namespace tabulix {

summary summarize(std::span<const double> values, const tolerance_limits& limits)
{
    summary out;
    out.n = values.size();
    if (values.empty())
        return out;
    // Shifted by the first value: the sums then hold the spread, not the offset.
    const double shift = values[0];
    double sum = 0.0;
    out.min = out.max = values[0];
    for (double x : values) {
        sum += x - shift;
        out.min = std::min(out.min, x);
        out.max = std::max(out.max, x);
    }
    const double n = static_cast<double>(out.n);
    const double shifted_mean = sum / n;
    out.mean = shift + shifted_mean;
    out.range = out.max - out.min;
    if (out.n < 2)
        return out;
    double squares = 0.0, residual = 0.0;
    for (double x : values) {
        const double d = (x - shift) - shifted_mean;
        squares += d * d;
        residual += d;
    }
    // The residual corrects the rounding of the mean (corrected two-pass).
    const double s = std::sqrt(std::max(0.0, (squares - residual * residual / n) / (n - 1)));
    out.s = s;

    double moving = 0.0;
    for (std::size_t i = 1; i < values.size(); ++i)
        moving += std::fabs(values[i] - values[i - 1]);
    // n values have n - 1 moving ranges: 1, 3, 2 give (2 + 1) / 2 = 1.5 and, around the mean 2,
    // the limits 5.99 and -1.99.
    out.mr_bar = moving / (n - 1);
    out.ucl = out.mean + individuals_factor * *out.mr_bar;
    out.lcl = out.mean - individuals_factor * *out.mr_bar;

    // Both indices divide by s; the control limits are already set by now.
    if (s == 0.0)
        return out;
    // With limits 4 and 10, mean 8 and s 0.5, cp is 6 / 3 = 2 and cpk is min(2, 4) / 1.5 = 1.33.
    if (limits.usl && limits.lsl) {
        out.cp = (*limits.usl - *limits.lsl) / (6 * s);
        out.cpk = std::min(*limits.usl - out.mean, out.mean - *limits.lsl) / (3 * s);
    } else if (limits.usl) {
        out.cpk = (*limits.usl - out.mean) / (3 * s);
    } else if (limits.lsl) {
        out.cpk = (out.mean - *limits.lsl) / (3 * s);
    }
    return out;
}

}  // namespace tabulix

#include "protocol/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "protocol/text.h"

namespace tabulix {

namespace {

double power_of_ten(int n)
{
    if (n < 1)
        return 1.0;
    if (n < static_cast<int>(std::size(exact_powers_of_ten)))
        return exact_powers_of_ten[n];
    return std::pow(10.0, n);
}

// "00" to "99", two characters each.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

double round_decimals(double x, int n)
{
    const double p = power_of_ten(n);
    const double s = x < 0 ? -1.0 : 1.0;
    const double y = p * std::fabs(x);
    if (!std::isfinite(y))
        return x;
    double w = std::floor(y);
    if (y - w >= 0.5)
        w += 1.0;
    return s * w / p;
}

void format_decimal(std::string& dest, double x, char separator)
{
    if (std::isnan(x))
        x = 0.0;
    else if (std::isinf(x))
        x = x < 0 ? -DBL_MAX : DBL_MAX;

    // Room for the 309 digits of the largest double, a sign, the separator
    // and seven decimals.
    char text[352];
    char* out = text;
    const bool negative = x < 0;
    if (negative)
        *out++ = '-';

    // Below 5e8 the value rounded to seven decimals, as a whole number of
    // ten-millionths, gives the same digits as the digit-by-digit way below,
    // whose floating-point steps are all exact or correctly rounded there.
    const double scaled = 1e7 * std::fabs(x);
    if (scaled < 5e15) {
        // The conversion truncates, which is the floor of a value >= 0; both
        // are exact below 2^53.
        auto w = static_cast<unsigned long long>(scaled);
        if (scaled - static_cast<double>(w) >= 0.5)
            ++w;
        out = std::to_chars(out, text + sizeof text, w / 10000000).ptr;
        unsigned long long fraction = w % 10000000;
        if (fraction != 0) {
            *out++ = separator;
            // Seven digits: one, then three pairs; the trailing zeros go.
            const auto f = static_cast<unsigned>(fraction);
            *out = static_cast<char>('0' + f / 1000000);
            const unsigned rest = f % 1000000;
            std::memcpy(out + 1, digit_pairs + 2 * (rest / 10000), 2);
            std::memcpy(out + 3, digit_pairs + 2 * (rest / 100 % 100), 2);
            std::memcpy(out + 5, digit_pairs + 2 * (rest % 100), 2);
            int count = 7;
            while (out[count - 1] == '0')
                --count;
            out += count;
        }
        dest.assign(text, static_cast<std::size_t>(out - text));
        return;
    }

    const double b = round_decimals(std::fabs(x), 7);
    const double i = std::floor(b);
    if (i < 18446744073709551616.0) {  // 2^64
        out = std::to_chars(out, text + sizeof text, static_cast<unsigned long long>(i)).ptr;
    } else {
        const int n = std::snprintf(out, static_cast<std::size_t>(text + sizeof text - out), "%.0f", i);
        out += n > 0 ? n : 0;
    }

    // Each digit is taken from the remaining fraction, which is rounded
    // again to the decimals still available, so that representation errors
    // never show: 10.012 gives "10,012", not "10,0119999".
    double f = round_decimals(b - i, 7);
    if (f > 0) {
        *out++ = separator;
        for (int k = 1; k <= 7; ++k) {
            const double t = f * 10.0;
            double digit = std::floor(t);
            if (digit > 9.0)
                digit = 9.0;
            *out++ = static_cast<char>('0' + static_cast<int>(digit));
            f = round_decimals(t - digit, 7 - k);
            if (f <= 0)
                break;
        }
    }
    dest.assign(text, static_cast<std::size_t>(out - text));
}

std::string decimal_text(double x, char separator)
{
    std::string text;
    format_decimal(text, x, separator);
    return text;
}

}  // namespace tabulix

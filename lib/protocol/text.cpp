#include "protocol/text.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdio>
#include <system_error>

namespace tabulix {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a short number (digits with an optional point, at most 15
// digits, no exponent) starting at position i; false for any other text.
// The whole number of its digits and the power of ten are then exact
// doubles, so one division gives the correctly rounded value, the same as
// the general conversion.
bool short_number_value(std::string_view text, std::size_t i, double& value)
{
    const std::size_t n = text.size();
    unsigned long long digits = 0;
    std::size_t count = 0;
    std::size_t decimals = 0;
    for (; i < n && is_digit(text[i]) && count <= 15; ++i, ++count)
        digits = digits * 10 + static_cast<unsigned>(text[i] - '0');
    if (i < n && text[i] == '.') {
        const std::size_t first = ++i;
        for (; i < n && is_digit(text[i]) && count <= 15; ++i, ++count)
            digits = digits * 10 + static_cast<unsigned>(text[i] - '0');
        decimals = i - first;
    }
    if (count == 0 || count > 15 || (i < n && (is_digit(text[i]) || text[i] == 'e' || text[i] == 'E')))
        return false;
    value = static_cast<double>(digits) / exact_powers_of_ten[decimals];
    return true;
}

}  // namespace

std::string_view column_view(std::string_view text, int from, int to)
{
    if (from < 1)
        from = 1;
    if (to < from)
        return {};
    std::size_t last = static_cast<std::size_t>(to);
    if (last > text.size())
        last = text.size();
    const std::size_t first = static_cast<std::size_t>(from);
    if (last < first)
        return {};
    return text.substr(first - 1, last - first + 1);
}

namespace {

// The position after the leading white space and a sign; `negative` tells
// whether the sign was a minus.
std::size_t after_blanks_and_sign(std::string_view text, bool& negative)
{
    std::size_t i = 0;
    while (i < text.size() && is_white_space(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

}  // namespace

int text_to_int(std::string_view text)
{
    bool negative = false;
    std::size_t i = after_blanks_and_sign(text, negative);
    // Accumulate as a negative number so that INT_MIN is reachable.
    long long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        if (value > -(static_cast<long long>(INT_MAX) + 1))
            value = value * 10 - (text[i] - '0');
    }
    if (negative)
        return value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return -value > INT_MAX ? INT_MAX : static_cast<int>(-value);
}

double text_to_double(std::string_view text)
{
    bool negative = false;
    std::size_t i = after_blanks_and_sign(text, negative);
    double short_value = 0.0;
    if (short_number_value(text, i, short_value))
        return negative ? -short_value : short_value;
    const std::size_t start = i;
    // Decimal exponent of the leading significant digit, to tell an overflow
    // from an underflow when the value is out of range.
    long long magnitude = 0;
    bool significant = false;
    std::size_t digits = 0;
    for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {
        if (significant)
            ++magnitude;
        else if (text[i] != '0')
            significant = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {
            if (!significant) {
                --magnitude;
                if (text[i] != '0')
                    significant = true;
            }
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponent_negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponent_negative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && is_digit(text[j])) {
            long long exponent = 0;
            for (; j < text.size() && is_digit(text[j]); ++j) {
                if (exponent < 1000000000LL)
                    exponent = exponent * 10 + (text[j] - '0');
            }
            magnitude += exponent_negative ? -exponent : exponent;
            i = j;
        }
    }
    double value = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? DBL_MAX : 0.0;
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

int substring_at(std::string& dest, std::string_view src, int from, int to)
{
    std::string copy(column_view(src, from, to));
    dest = std::move(copy);
    return text_to_int(dest);
}

void replace_char(std::string& dest, std::string_view src, char replacement, char to_replace)
{
    std::string copy(src);
    for (char& c : copy) {
        if (c == to_replace)
            c = replacement;
    }
    dest = std::move(copy);
}

std::string zero_padded(int number, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, number);
    std::string result = text;
    for (char& c : result)
        if (c == ' ')
            c = '0';
    return result;
}

std::string four_digit_number(int number) { return zero_padded(number, 4); }

std::string ascii_lowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = ascii_lower(c);
    return result;
}

}  // namespace tabulix

#include "protocol/text.h"

#include <charconv>
#include <climits>
#include <cfloat>
#include <system_error>

namespace tabulix {

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

char char_at(std::string_view text, int column)
{
    if (column < 1 || static_cast<std::size_t>(column) > text.size())
        return '\0';
    return text[static_cast<std::size_t>(column) - 1];
}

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

int text_to_int(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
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
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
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

int replace_char(std::string& dest, std::string_view src, char replacement, char to_replace)
{
    std::string copy(src);
    for (char& c : copy) {
        if (c == to_replace)
            c = replacement;
    }
    dest = std::move(copy);
    return 0;
}

int is_digit_char(char c)
{
    return is_digit(c) ? 1 : 0;
}

int is_digit_or_minus(char c)
{
    return is_digit_char(c) + is_minus_char(c);
}

int is_point_char(char c)
{
    return c == '.' ? 1 : 0;
}

int is_blank_char(char c)
{
    return c == ' ' ? 1 : 0;
}

int is_minus_char(char c)
{
    return c == '-' ? 1 : 0;
}

int is_degree_char(char c)
{
    return static_cast<unsigned char>(c) == 0xB0 ? 1 : 0;
}

int is_apostrophe_char(char c)
{
    return c == '\'' ? 1 : 0;
}

int is_number_char(char c)
{
    return is_blank_char(c) + is_digit_char(c) + is_point_char(c) + is_minus_char(c);
}

int is_text_char(char c)
{
    return 1 - is_blank_char(c) - is_digit_char(c) - is_point_char(c);
}

}  // namespace tabulix

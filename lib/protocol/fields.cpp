#include "protocol/fields.h"

#include "protocol/classify.h"
#include "protocol/text.h"

namespace tabulix {

int line_number(std::string_view line) { return text_to_int(column_view(line, 1, 4)); }

std::string_view field_token(std::string_view line, int a, int b)
{
    if (line.size() < static_cast<std::size_t>(b < 0 ? 0 : b))
        return {};
    // Position of the last blank within a..b, 0 when there is none; the token
    // starts at that blank, or one column before a without one.
    int k = 0;
    for (int column = b; column >= a; --column) {
        if (is_blank_char(char_at(line, column))) {
            k = column - a + 1;
            break;
        }
    }
    return column_view(line, a + k - 1, b);
}

namespace {

constexpr unsigned long long whole_powers_of_ten[] = {
    1ull,           10ull,           100ull,           1000ull,           10000ull,
    100000ull,      1000000ull,      10000000ull,      100000000ull,      1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
};

// The common token in one pass from column b leftwards: up to 15 digits with
// at most one point, then a blank, or a sign with a blank before it (the
// token's first column, the last blank of a..b or column a - 1, as
// field_token takes it). The whole number of the digits and the power of ten
// are exact doubles, so one division gives the correctly rounded value.
// False for any other token (a >= 2, the line at least b long).
bool read_plain_number_leftwards(const char* s, int a, int b, double& value)
{
    unsigned long long digits = 0;
    int count = 0;
    int decimals = -1;
    int c = b;
    for (; c >= a; --c) {
        const unsigned d = static_cast<unsigned char>(s[c - 1]) - unsigned{'0'};
        if (d < 10) {
            if (count == 15)
                return false;
            digits += d * whole_powers_of_ten[count++];
        } else if (s[c - 1] == '.' && decimals < 0) {
            decimals = count;
        } else {
            break;
        }
    }
    if (count == 0)
        return false;
    // c is the column left of the digits: a blank ends the token (in a..b it
    // is the last blank; in column a - 1 it begins the token).
    bool negative = false;
    const char before = s[c - 1];
    if (before == '-' || before == '+') {
        // The sign begins the token (column a - 1) or follows its blank.
        if (c >= a && s[c - 2] != ' ')
            return false;
        negative = before == '-';
    } else if (before != ' ') {
        return false;
    }
    value = static_cast<double>(digits) / exact_powers_of_ten[decimals < 0 ? 0 : decimals];
    if (negative)
        value = -value;
    return true;
}

// field_value for a line whose angle form (angle_line_form) is known.
double field_value_in_form(std::string_view line, int a, int b, int form)
{
    if (line.size() < static_cast<std::size_t>(b < 0 ? 0 : b))
        return 0.0;
    if (a < 2 || b < a) {
        const std::string_view token = field_token(line, a, b);
        return form > 0 ? parse_angle(token, form - 1) : text_to_double(token);
    }
    const char* s = line.data();  // s[c - 1] is column c
    if (form == 0) {
        double value;
        if (read_plain_number_leftwards(s, a, b, value))
            return value;
    }
    // The token starts at the last blank of a..b, or in column a - 1.
    int start = b;
    while (start >= a && s[start - 1] != ' ')
        --start;
    if (start < a)
        start = a - 1;
    if (form > 0)
        return parse_angle(std::string_view(s + start - 1, static_cast<std::size_t>(b - start + 1)), form - 1);

    // One pass over the token: white space, a sign, up to 15 digits with a
    // point, and nothing after them. The whole number of the digits and the
    // power of ten are exact doubles, so one division gives the correctly
    // rounded value. Any other token goes the general way.
    int c = start;
    while (c <= b && is_white_space(s[c - 1]))
        ++c;
    bool negative = false;
    if (c <= b && (s[c - 1] == '-' || s[c - 1] == '+')) {
        negative = s[c - 1] == '-';
        ++c;
    }
    unsigned long long digits = 0;
    int count = 0;
    int decimals = 0;
    for (; c <= b && is_digit_char(s[c - 1]); ++c, ++count)
        digits = digits * 10 + static_cast<unsigned>(s[c - 1] - '0');
    if (c <= b && s[c - 1] == '.') {
        for (++c; c <= b && is_digit_char(s[c - 1]); ++c, ++count, ++decimals)
            digits = digits * 10 + static_cast<unsigned>(s[c - 1] - '0');
    }
    if (c > b && count >= 1 && count <= 15) {
        const double value = static_cast<double>(digits) / exact_powers_of_ten[decimals];
        return negative ? -value : value;
    }
    return text_to_double(std::string_view(s + start - 1, static_cast<std::size_t>(b - start + 1)));
}

}  // namespace

double field_value(std::string_view line, int a, int b)
{
    return field_value_in_form(line, a, b, angle_line_form(line));
}

double decimal_field_value(std::string_view line, int a, int b) { return field_value_in_form(line, a, b, 0); }

double parse_angle(std::string_view token, int seconds_decimals)
{
    // The token ends in the degree sign, two minute digits, the apostrophe and
    // the seconds (2 digits, or 4 characters with a decimal); the degrees
    // stand before, column `degrees_end` being their last.
    const int tail = 2 * seconds_decimals + 6;
    const int degrees_end = static_cast<int>(token.size()) - tail;
    if (seconds_decimals < 0 || degrees_end < 1)
        return 0.0;
    const double degrees = text_to_double(column_view(token, 1, degrees_end));
    const double minutes = text_to_double(column_view(token, degrees_end + 2, degrees_end + 3));
    const double seconds = text_to_double(column_view(token, degrees_end + 5, static_cast<int>(token.size())));
    // A sign just before the last degree digit catches -0°30'00, whose degree
    // value is a zero.
    const double sign = (degrees < 0 || is_minus_char(char_at(token, degrees_end - 1))) ? -1.0 : 1.0;
    return sign * (sign * degrees + minutes / 60.0 + seconds / 3600.0);
}

int read_measurement(std::string_view line, double& nominal, double& up_tol, double& low_tol, double& value,
                     double& diff, double& out_tol)
{
    const int form = angle_line_form(line);
    if (form == 0 && !is_measurement_line(line))
        return 0;
    nominal = field_value_in_form(line, 6, 20, form);
    up_tol = field_value_in_form(line, 28, 43, form);
    low_tol = field_value_in_form(line, 45, 60, form);
    value = field_value_in_form(line, 62, 75, form);
    diff = field_value_in_form(line, 77, 91, form);
    out_tol = field_value_in_form(line, 100, 112, form);
    return line_number(line);
}

int read_element(std::string_view line) { return is_element_line(line) ? line_number(line) : 0; }

int read_range(std::string_view line, double& range)
{
    if (!is_range_line(line))
        return 0;
    range = field_value(line, 62, 75);
    return text_to_int(column_view(line, 40, 43));
}

void measurement_label(std::string& dest, std::string_view line)
{
    dest.clear();
    const std::string_view nominal = field_token(line, 6, 20);
    if (nominal.empty())
        return;
    const std::string_view before = column_view(line, 6, static_cast<int>(nominal.data() - line.data()));
    // Words of the text, one blank between them.
    for (std::size_t i = 0; i < before.size();) {
        if (is_blank_char(before[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < before.size() && !is_blank_char(before[i]))
            ++i;
        if (!dest.empty())
            dest.push_back(' ');
        dest.append(before.substr(start, i - start));
    }
}

void element_text(std::string& dest, std::string_view line)
{
    std::string text;
    if (line.size() > 77)
        text.assign(line.substr(76, line.size() - 77));
    dest = std::move(text);
}

}  // namespace tabulix

#include "protocol/fields.h"

#include "protocol/classify.h"
#include "protocol/text.h"

namespace tabulix {

int line_number(std::string_view line)
{
    return text_to_int(column_view(line, 1, 4));
}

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

double field_value(std::string_view line, int a, int b)
{
    if (line.size() < static_cast<std::size_t>(b < 0 ? 0 : b))
        return 0.0;
    const std::string_view token = field_token(line, a, b);
    const int form = angle_line_form(line);
    if (form > 0)
        return parse_angle(token, form - 1);
    return text_to_double(token);
}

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
    const double seconds =
        text_to_double(column_view(token, degrees_end + 5, static_cast<int>(token.size())));
    // A sign just before the last degree digit catches -0°30'00, whose degree
    // value is a zero.
    const double sign = (degrees < 0 || is_minus_char(char_at(token, degrees_end - 1))) ? -1.0 : 1.0;
    return sign * (sign * degrees + minutes / 60.0 + seconds / 3600.0);
}

int read_measurement(std::string_view line, double& nominal, double& up_tol, double& low_tol,
                     double& value, double& diff, double& out_tol)
{
    if (is_measurement_line(line) + angle_line_form(line) == 0)
        return 0;
    nominal = field_value(line, 6, 20);
    up_tol = field_value(line, 28, 43);
    low_tol = field_value(line, 45, 60);
    value = field_value(line, 62, 75);
    diff = field_value(line, 77, 91);
    out_tol = field_value(line, 100, 112);
    return line_number(line);
}

int read_element(std::string_view line)
{
    return is_element_line(line) ? line_number(line) : 0;
}

int read_range(std::string_view line, double& range)
{
    if (!is_range_line(line))
        return 0;
    range = field_value(line, 62, 75);
    return text_to_int(column_view(line, 40, 43));
}

void element_text(std::string& dest, std::string_view line)
{
    std::string text;
    if (line.size() > 77)
        text.assign(line.substr(76, line.size() - 77));
    dest = std::move(text);
}

}  // namespace tabulix

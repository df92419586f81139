#include "protocol/classify.h"

#include "protocol/text.h"

namespace tabulix {

namespace {

bool all_columns(std::string_view line, int from, int to, bool (*test)(char))
{
    for (int column = from; column <= to; ++column) {
        if (!test(char_at(line, column)))
            return false;
    }
    return true;
}

// Degrees (up to three digits or a sign) ending in column c+2, then the
// degree sign, minutes, apostrophe and whole seconds up to column c+8.
bool is_whole_seconds_angle(std::string_view line, int c)
{
    return all_columns(line, c, c + 1, is_number_char) && is_digit_char(char_at(line, c + 2)) &&
           is_degree_char(char_at(line, c + 3)) && all_columns(line, c + 4, c + 5, is_digit_char) &&
           is_apostrophe_char(char_at(line, c + 6)) && all_columns(line, c + 7, c + 8, is_digit_char);
}

// One degree digit in column c, then the degree sign, minutes, apostrophe and
// seconds with one decimal up to column c+8; column c+7 is not tested.
bool is_tenth_seconds_angle(std::string_view line, int c)
{
    return is_digit_char(char_at(line, c)) && is_degree_char(char_at(line, c + 1)) &&
           all_columns(line, c + 2, c + 3, is_digit_char) && is_apostrophe_char(char_at(line, c + 4)) &&
           all_columns(line, c + 5, c + 6, is_digit_char) && is_digit_char(char_at(line, c + 8));
}

}  // namespace

namespace {

// is_number_field column by column, for a field beyond the end of the line.
bool number_field_by_columns(std::string_view line, int first, int last, std::span<const int> points)
{
    for (int point : points) {
        if (!is_point_char(char_at(line, point)))
            continue;
        return all_columns(line, point + 1, last, is_digit_char) &&
               (point == first || is_digit_char(char_at(line, point - 1))) &&
               all_columns(line, first, point - 2, is_number_char);
    }
    return false;
}

}  // namespace

bool is_number_field(std::string_view line, int first, int last, std::span<const int> points)
{
    if (first < 1 || line.size() < static_cast<std::size_t>(last))
        return number_field_by_columns(line, first, last, points);
    // Every column of the field exists: test its bytes in place.
    const char* s = line.data();  // s[c - 1] is column c
    for (int point : points) {
        if (point < first || point > last)
            return number_field_by_columns(line, first, last, points);
        if (s[point - 1] != '.')
            continue;
        for (int c = point + 1; c <= last; ++c) {
            if (!is_digit_char(s[c - 1]))
                return false;
        }
        if (point != first && !is_digit_char(s[point - 2]))
            return false;
        for (int c = first; c <= point - 2; ++c) {
            if (!is_number_char(s[c - 1]))
                return false;
        }
        return true;
    }
    return false;
}

bool has_measurement_prefix(std::string_view line)
{
    if (line.size() < 75)
        return false;
    const char* s = line.data();
    return is_number_char(s[0]) && is_number_char(s[1]) && is_number_char(s[2]) && is_number_char(s[3]) && s[4] == ' ';
}

bool is_measurement_line(std::string_view line)
{
    if (!has_measurement_prefix(line))
        return false;
    return is_number_field(line, 13, 20, nominal_point_columns) && is_number_field(line, 68, 75, value_point_columns);
}

int angle_line_form(std::string_view line)
{
    if (!has_measurement_prefix(line))
        return 0;
    if (!is_point_char(char_at(line, 74)))
        return is_whole_seconds_angle(line, 12) && is_whole_seconds_angle(line, 67) ? 1 : 0;
    return is_tenth_seconds_angle(line, 12) && is_tenth_seconds_angle(line, 67) ? 2 : 0;
}

bool is_element_line(std::string_view line)
{
    return all_columns(line, 1, 3, is_number_char) && is_digit_char(char_at(line, 4)) &&
           is_blank_char(char_at(line, 5)) && all_columns(line, 6, 9, is_text_char);
}

bool is_range_line(std::string_view line)
{
    return all_columns(line, 1, 5, is_blank_char) && all_columns(line, 6, 9, is_text_char) &&
           is_digit_char(char_at(line, 43)) && is_digit_or_minus(char_at(line, 60)) &&
           is_number_field(line, 67, 75, value_point_columns);
}

line_kind classify_line(std::string_view line)
{
    // The recognisers are pure: the first shape that fits, highest kind
    // first, decides.
    if (is_measurement_line(line) || angle_line_form(line) > 0)
        return line_measurement;
    if (is_element_line(line))
        return line_element;
    if (is_range_line(line))
        return line_range;
    return line_other;
}

}  // namespace tabulix

// Recognition of protocol printout lines by the shape of their columns.
//
// A line is passed as read: with its line end '\n' kept (the last line of a
// file may lack it); its length counts that line end.
#pragma once

#include <span>
#include <string_view>

namespace tabulix {

// Kind of a protocol line.
enum line_kind : int {
    line_other = 0,        // header, footer, blank or text line
    line_range = 1,        // range line naming referenced elements
    line_element = 2,      // element line
    line_measurement = 3,  // measurement line (decimal or angle values)
};

// Point columns of the nominal field 13-20, most likely first
// (3, 4, 2, 5, 1, 6, 7 decimals).
inline constexpr int nominal_point_columns[] = {17, 16, 18, 15, 19, 14, 13};
// Point columns of a field ending in column 75, most likely first.
inline constexpr int value_point_columns[] = {72, 71, 73, 70, 74, 69, 68};

// A right-aligned decimal number in columns first..last whose point stands in
// one of the candidate columns (the first point found decides): digits after
// the point up to `last`, a digit just before it (unless it is in `first`),
// and blanks, digits, points or minus signs before that.
bool is_number_field(std::string_view line, int first, int last, std::span<const int> points);

// Columns 1-4 blanks, digits, points or minus signs, column 5 a blank, and
// column 75 present: what measurement and angle lines share.
bool has_measurement_prefix(std::string_view line);

// Measurement line with decimal values: nominal value right-aligned to
// column 20 and actual value right-aligned to column 75.
bool is_measurement_line(std::string_view line);

// Measurement line with angle values (degrees, minutes, seconds) in columns
// 12-20 and 67-75: 1 for whole seconds (12°30'45), 2 for seconds with one
// decimal (1°23'45.6), 0 for no angle line.
int angle_line_form(std::string_view line);

// Element line: element number right-aligned to column 4, a word from
// column 6.
bool is_element_line(std::string_view line);

// Range line: blank columns 1-5, a word from column 6, the referenced element
// in column 43, a range value right-aligned to column 75.
bool is_range_line(std::string_view line);

// The highest kind whose shape the line fits.
line_kind classify_line(std::string_view line);

}  // namespace tabulix

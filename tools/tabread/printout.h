// Reading the fixed-column lines of a protocol printout into rows of the table.
//
// A plain printout names its elements on range lines and starts each block
// with an element line. In a printout of the Quartis software only
// measurement lines are recognised; a block's element and range data then come
// from the lines just above its first measurement line.
//
// Columns are 1-based and include both ends; a "cut" of columns a..b stops at
// the end of the line.
#pragma once

#include <string>
#include <string_view>

#include "tabread/run_state.h"

namespace tabulix::tabread {

// Value of columns a..b read as the last blank-delimited token of the range;
// in an angle line (degrees, minutes, seconds) converted to degrees. 0 when
// the line is shorter than b or the token holds no number.
double tabread_field_value(std::string_view line, int a, int b);

// Decimal degrees of a token such as " -12°30'00" or "1°5'7.25": degrees
// before the degree sign, minutes up to the apostrophe, seconds after it; a
// minus sign before the degrees makes the whole angle negative, also when the
// degrees are 0. 0 without a degree sign or without an apostrophe after it.
double parse_tabread_angle(std::string_view token);

// The cut of columns a..b without its last character and without trailing
// blanks.
void trimmed_field(std::string& dest, std::string_view text, int a, int b);

// The part of the cut of columns a..b before its last blank (the cut's last
// character not counted), without blanks at either end; empty when the cut
// holds no such blank.
void text_before_last_blank(std::string& dest, std::string_view line, int a, int b);

// The effective length of columns 45-59 (the cut of 45-60 without its last
// character): the values before and after its last "/", or the whole value and 0.
void effective_length_parts(std::string_view line, double& first, double& second);

// The cut of columns a..b with every blank removed.
void blankless(std::string& dest, std::string_view line, int a, int b);

// Handle one range line, element line or measurement line of the printout;
// a measurement line writes its data row.
void handle_range_line(tabread_run& run, std::string_view line);
void handle_element_line(tabread_run& run, std::string_view line);
void handle_measurement_line(tabread_run& run, std::string_view line);

}  // namespace tabulix::tabread

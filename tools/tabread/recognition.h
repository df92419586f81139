// The converter's line recognition: line kinds, its own range-line and
// angle-line shapes, the repair of shifted Quartis printout lines, and the
// splitting of Quartis data rows into the field table.
//
// Lines are tested as read, with their line end; columns are 1-based and a
// line's length counts its line end.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tabread/settings.h"

namespace tabulix::tabread {

// Kinds of lines the converter tells apart.
enum tabread_kind : int {
    kind_other = 0,
    kind_range = 1,
    kind_element = 2,
    kind_measurement = 3,
    kind_quartis_row = 4,
};

struct recognition_state {
    // Consecutive measurement lines up to the current one.
    int measurement_run = 0;
    // Fields of the Quartis data rows, positions 0 to 61. Position 0 stays
    // empty; a line with fewer fields leaves the higher positions as they were.
    std::array<std::string, quartis_keys + 1> fields{};
    // Whether any line was split into the field table.
    bool any_split = false;
    // Scratch space for the corrected copy of a line.
    std::string corrected;
};

// The kind of the line; in Quartis mode splits it into the field table first.
// A Quartis data row is emptied; a line that only a corrected copy makes a
// measurement line is replaced by that copy. Updates the measurement run.
int classify_tabread_line(std::string& line, const tabread_settings& settings, recognition_state& state);

// Measurement line: decimal values (the library's shape) or angles in the
// converter's freer layout.
bool is_tabread_measurement_line(std::string_view line);

// Range line: five blanks, a word from column 6 and an element named in
// columns 39-46 ending in a whole number of at least 1; either nothing but
// blanks after column 47, or a digit or minus in column 60 and a range value
// right-aligned to column 75.
bool is_tabread_range_line(std::string_view line);

// Whether the text after its last underscore (the whole text without one) is an
// integer token of value 1 or more.
bool is_index_field(std::string_view text);

// Whether the text's first blank- or tab-delimited token holds no point and,
// after one leading minus, digits in every place but the last.
bool is_integer_token(std::string_view text);

// Measurement prefix and angles (degree sign and apostrophe, otherwise only
// blanks, digits, points and minus) in columns 12-20 and 67-75.
bool is_tabread_angle_line(std::string_view line);

// Whether the text holds a degree sign, an apostrophe after it, and otherwise
// only blanks, digits, points and minus signs.
bool is_angle_text(std::string_view text);

// A copy of the line with three blanks in front of every sharp s, "r" and "d".
void correct_quartis_line(std::string& dest, std::string_view line);

// Splits the line at its semicolons into positions 1 to 61 of the field table
// (double quotes removed first when remove_quotes is set); the text after the
// last semicolon is not stored. Returns the field count, at least 1.
int split_quartis_row(std::string_view line, bool remove_quotes, recognition_state& state);

// Text of the field at a Quartis field position; empty for position 0 and for
// positions outside 1 to 61.
const std::string& quartis_field_text(const recognition_state& state, int position);

}  // namespace tabulix::tabread

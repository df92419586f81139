// The settings files of the suite ("tabulix.ini", "tallybook.ini"): the
// line syntax and where a file is looked for. Each program reads the keys it
// knows.
//
// A settings line holds a key, a number and a text: "nominal 3 Nominal value"
// puts the nominal value into column 3 under the header "Nominal value". The
// files have no sections and no comments; lines with unknown keys are ignored.
#pragma once

#include <string>
#include <string_view>

#include "platform/textfile.h"

namespace tabulix {

// Longest piece of a settings line read at once; the rest of a longer line is
// read as a line of its own.
inline constexpr std::size_t settings_piece_length = 254;

// Splits a settings line as read (line end included) into its key (up to the
// first blank or tab), its number text (from the next digit to the next blank or
// tab) and its text (from the next character that is neither blank nor tab to
// the end of the line). Returns the integer value of the number text, which is
// never negative: a minus sign before the digits is skipped.
int split_settings_line(std::string& key, std::string& number_text, std::string& text, std::string_view line);

// Opens the first of these that opens for reading: folder + file_name (joined
// directly; the folder ends with its separator), file_name in the current
// folder, file_name in the program's folder as the command line names it.
// Returns the path of the file opened, empty when none opens.
std::string open_settings_file(platform::text_reader& reader, std::string_view folder, std::string_view file_name);

}  // namespace tabulix

// The settings file "tabulix.ini": line syntax, where the file is looked for,
// and the table layout it sets (header-row switch, columns, search texts).
//
// A settings line holds a key, a number and a text: "nominal 3 Nominal value"
// puts the nominal value into column 3 under the header "Nominal value". The
// file has no sections and no comments; lines with unknown keys are ignored.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/textfile.h"

namespace tabulix {

inline constexpr int column_slot_count = 50;
inline constexpr int search_entry_count = 10;

// Longest piece of a settings line read at once; the rest of a longer line is
// read as a line of its own.
inline constexpr std::size_t settings_piece_length = 254;

// The column keys the library's reader knows, in this order, as a list that
// applies X to each key; a host that knows more fields extends the list (see
// the converter's record). A column's field is the 1-based position of its key
// in the key list the reader was given, so a host with more fields passes a
// longer list that begins with these.
// clang-format off
#define TABULIX_LIBRARY_COLUMN_KEYS(X)                                                                 \
    X(count) X(number) X(measurement) X(nominal) X(value) X(up_tol) X(low_tol) X(diff) X(out_tol)     \
    X(element1) X(spannweite1) X(element2) X(spannweite2) X(mass_named) X(prozent) X(points1)         \
    X(points2) X(bezug1) X(bezug2) X(element_art1) X(element_art2) X(element_name1) X(element_name2) \
    X(toleranz_art) X(wirklaenge1) X(wirklaenge2) X(toleranz_feld) X(pre_dat) X(inputfile) X(pathstring)
// clang-format on

#define TABULIX_COLUMN_KEY_TEXT(key) #key,
inline constexpr auto library_column_keys =
    std::to_array<std::string_view>({TABULIX_LIBRARY_COLUMN_KEYS(TABULIX_COLUMN_KEY_TEXT)});

// Position of a key in a column key list (1-based), 0 when it is none of them.
int column_key_field(std::span<const std::string_view> column_keys, std::string_view key);

struct column_slot {
    int field = 0;         // 1-based position in the column key list; 0: none
    int search_index = 0;  // 1-10: the column shows that search entry's found line
    std::string header;    // as written in the file, line end included
};

struct search_entry {
    std::string text;        // a protocol line containing it ...
    std::string found_line;  // ... becomes the found line
};

struct search_table {
    std::array<search_entry, search_entry_count> entries;  // index i is entries[i - 1]
    int highest = 0;                                       // highest index in use; 0: none
};

struct table_settings {
    int row_header = 0;
    std::array<column_slot, column_slot_count> columns;  // slot n is columns[n - 1]
    int column_count = 0;                                // highest slot filled
    search_table search;
};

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

// Applies one settings line to the layout when its key is "row_header", one of
// the column keys or one of the search keys Search_01 to Search_10; a column or
// search line needs a number from 1 to 50. Returns whether the key was one of
// them.
bool apply_table_setting(table_settings& settings, std::string_view line,
                         std::span<const std::string_view> column_keys);

// Reads "tabulix.ini" from input_folder, the current folder or the program's
// folder. The column and search tables are emptied first; row_header keeps its
// value unless a line sets it. Without a settings file, columns 1-13 show number
// to mass_named without header texts and row_header is 0. Returns the column
// count.
int read_settings(table_settings& settings, std::string_view input_folder);

// Every search entry in use whose text the line contains gets the line as its
// found line.
void match_search_table(search_table& table, std::string_view line);

}  // namespace tabulix

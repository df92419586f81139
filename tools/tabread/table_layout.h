// The converter's table layout, set by "tabulix.ini": the header-row switch,
// the column table (which field or found line each column shows, under which
// header) and the search table (texts whose protocol lines columns show).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tabulix::tabread {

inline constexpr int column_slot_count = 50;
inline constexpr int search_entry_count = 10;

// The converter's column keys, in this order, as a list that applies X to
// each key. A column's field is the 1-based position of its key in the list;
// each key names the record text a column shows (see the record).
// clang-format off
#define TABREAD_COLUMN_KEYS(X)                                                                           \
    X(count) X(number) X(measurement) X(nominal) X(value) X(up_tol) X(low_tol) X(diff) X(out_tol)        \
    X(element1) X(spannweite1) X(element2) X(spannweite2) X(mass_named) X(prozent) X(points1)            \
    X(points2) X(bezug1) X(bezug2) X(element_art1) X(element_art2) X(element_name1) X(element_name2)     \
    X(toleranz_art) X(wirklaenge1) X(wirklaenge2) X(toleranz_feld) X(pre_dat) X(inputfile) X(pathstring) \
    X(input2sn) X(snbulle)
// clang-format on

#define TABREAD_COLUMN_KEY_TEXT(key) #key,
inline constexpr auto tabread_column_keys =
    std::to_array<std::string_view>({TABREAD_COLUMN_KEYS(TABREAD_COLUMN_KEY_TEXT)});

// Position of a key in the column key list (1-based), 0 when it is none of them.
int column_key_field(std::string_view key);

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

// Applies one settings line to the layout when its key is "row_header", one of
// the column keys or one of the search keys Search_01 to Search_10; a column or
// search line needs a number from 1 to 50. Returns whether the key was one of
// them.
bool apply_table_setting(table_settings& settings, std::string_view line);

// Every search entry in use whose text the line contains gets the line as its
// found line.
void match_search_table(search_table& table, std::string_view line);

}  // namespace tabulix::tabread

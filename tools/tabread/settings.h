// The converter's settings, read from "tabulix.ini": the table layout
// (header-row switch, column table and search table); the switches for
// Quartis reports; where each item stands in a Quartis data row.
//
// A settings line is "key number text": the key starts in column 1 and is
// compared case-sensitively and in full; lines with other keys are ignored and
// a later line overrides an earlier one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/textfile.h"
#include "tabread/record.h"
#include "tabread/table_layout.h"

namespace tabulix::tabread {

// Items of a Quartis data row: a row has field positions 0 to 61, position 0
// always holding the empty text.
inline constexpr int quartis_keys = 61;

// The items of a Quartis data row, each numbered by its key's default field
// position. The three components share one layout of nine items (prefix,
// nominal, ISO tolerance, upper and lower tolerance, actual value, deviation,
// deviation in percent, out of tolerance); the three info values one of three.
enum quartis_key : int {
    job_id = 1,
    id = 2,
    type = 3,
    eff_length = 4,
    descr = 5,
    first_component = 6,  // Prefix_Comp1
    first_info = 33,      // PrefixInfo_Comp1
    tol_elem_type = 42,   // Elements_TolElem_Type
    tol_elem_id = 43,
    tol_elem_ref = 44,
    tol_elem_point_count = 45,
    tol_elem_range = 46,
    ref_elem1_type = 47,  // Elements_RefElem1_Type
    ref_elem1_id = 48,
    ref_elem1_ref = 49,
    ref_elem1_point_count = 50,
    ref_elem1_range = 51,
};

// Offsets within a component's nine items.
enum component_item : int {
    comp_prefix = 0,
    comp_nominal = 1,
    comp_iso_tol = 2,
    comp_upper_tol = 3,
    comp_lower_tol = 4,
    comp_actual = 5,
    comp_deviation = 6,
    comp_dev_perc = 7,
    comp_out_tol = 8,
};

// Offsets within an info value's three items.
enum info_item : int {
    info_prefix = 0,
    info_nominal = 1,
    info_actual = 2,
};

// Key of item `item` of component k (1 to 3) and of info value k (1 to 3).
constexpr int component_key(int k, int item) { return first_component + 9 * (k - 1) + item; }
constexpr int info_key(int k, int item) { return first_info + 3 * (k - 1) + item; }

// The settings key of each Quartis item ("Job_ID", "ID", ...), index 1 to 61.
extern const std::array<std::string_view, quartis_keys + 1> quartis_key_names;

struct tabread_settings {
    // The header-row switch, the column table and the search table.
    table_settings table;

    int quartis = 1;
    int quartis_correct = 1;
    int mass_correct = 0;
    int csv_del_apostroph = 0;
    int min_semikolons = 10;
    int sn_bulle_art = 0;

    // Field position of each Quartis item, index 1 to 61; the k-th key starts at k.
    std::array<int, quartis_keys + 1> quartis_field = [] {
        std::array<int, quartis_keys + 1> numbers{};
        for (int k = 0; k <= quartis_keys; ++k)
            numbers[static_cast<std::size_t>(k)] = k;
        return numbers;
    }();
};

// Opens the settings file: the explicit file alone when one is named,
// otherwise the first "tabulix.ini" that opens in the input folder (joined
// directly), the current folder and the program's folder. Gives the path of
// the file opened, empty when none opens.
std::string open_tabread_settings(platform::text_reader& reader, const std::string& explicit_file,
                                  std::string_view input_folder);

// Empties the column and search tables, then reads the settings from the open
// reader, or, when it is not open, sets the fixed layout of 18 columns and
// `row_header` 0. The switches and Quartis field numbers keep their values
// unless a line sets them. Returns the column count; reader.failed() tells
// whether a read failed.
int read_tabread_settings(tabread_settings& settings, platform::text_reader& reader);

// Applies one line of the settings file (as read, line end included).
void apply_tabread_setting(tabread_settings& settings, std::string_view line);

}  // namespace tabulix::tabread

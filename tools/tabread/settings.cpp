/*
 * Fills tabread_settings from a settings file, or with a built-in column layout when there is
 * none. open_tabread_settings has to run first on the same reader, because read_tabread_settings
 * chooses between the two by whether that reader is open. Each line read goes to
 * apply_tabread_setting, which offers it to the table layout, then to the switches, the field
 * minimum and the Quartis item positions, and stops at the first that takes it.
 */
#include "tabread/settings.h"

#include "platform/file_names.h"
#include "protocol/settings.h"

namespace tabulix::tabread {

namespace {

// The columns without a settings file.
constexpr record_field fixed_layout[] = {
    record_field::number,     record_field::measurement,  record_field::nominal,  record_field::value,
    record_field::up_tol,     record_field::low_tol,      record_field::diff,     record_field::out_tol,
    record_field::element1,   record_field::spannweite1,  record_field::element2, record_field::spannweite2,
    record_field::mass_named, record_field::toleranz_art, record_field::input2sn, record_field::inputfile,
    record_field::pathstring, record_field::snbulle,
};

// The switch a key sets, or nullptr.
int* switch_of(tabread_settings& settings, std::string_view key)
{
    if (key == "Quartis")
        return &settings.quartis;
    if (key == "QuartisCorrect")
        return &settings.quartis_correct;
    if (key == "MassCorrect")
        return &settings.mass_correct;
    if (key == "CSV_Del_Apostroph")
        return &settings.csv_del_apostroph;
    if (key == "SN_Bulle_Art")
        return &settings.sn_bulle_art;
    // Tells the caller that the key is no switch, so that it goes on to the other keys.
    return nullptr;
}

}  // namespace

// The order is binding: each index must equal the item's quartis_key number and what component_key
// and info_key compute. component_key(2, comp_nominal) is 6 + 9 + 1 = 16, the place of
// "Nominal_Comp2".
const std::array<std::string_view, quartis_keys + 1> quartis_key_names = {
    "",
    "Job_ID",
    "ID",
    "Type",
    "EffLength",
    "Descr",
    "Prefix_Comp1",
    "Nominal_Comp1",
    "ISOTol_Comp1",
    "UpperTol_Comp1",
    "LowerTol_Comp1",
    "Actual_Comp1",
    "Deviation_Comp1",
    "DevPerc_Comp1",
    "OutTol_Comp1",
    "Prefix_Comp2",
    "Nominal_Comp2",
    "ISOTol_Comp2",
    "UpperTol_Comp2",
    "LowerTol_Comp2",
    "Actual_Comp2",
    "Deviation_Comp2",
    "DevPerc_Comp2",
    "OutTol_Comp2",
    "Prefix_Comp3",
    "Nominal_Comp3",
    "ISOTol_Comp3",
    "UpperTol_Comp3",
    "LowerTol_Comp3",
    "Actual_Comp3",
    "Deviation_Comp3",
    "DevPerc_Comp3",
    "OutTol_Comp3",
    "PrefixInfo_Comp1",
    "Nominalinfo_Comp1",
    "Actualinfo_Comp1",
    "PrefixInfo_Comp2",
    "Nominalinfo_Comp2",
    "Actualinfo_Comp2",
    "PrefixInfo_Comp3",
    "Nominalinfo_Comp3",
    "Actualinfo_Comp3",
    "Elements_TolElem_Type",
    "Elements_TolElem_ID",
    "Elements_TolElem_Ref",
    "Elements_TolElem_PointCount",
    "Elements_TolElem_Range",
    "Elements_RefElem1_Type",
    "Elements_RefElem1_ID",
    "Elements_RefElem1_Ref",
    "Elements_RefElem1_PointCount",
    "Elements_RefElem1_Range",
    "Elements_RefElem2_Type",
    "Elements_RefElem2_ID",
    "Elements_RefElem2_Ref",
    "Elements_RefElem2_PointCount",
    "Elements_RefElem2_Range",
    "Elements_RefElem3_Type",
    "Elements_RefElem3_ID",
    "Elements_RefElem3_Ref",
    "Elements_RefElem3_PointCount",
    "Elements_RefElem3_Range",
};

std::string open_tabread_settings(platform::text_reader& reader, const std::string& explicit_file,
                                  std::string_view input_folder)
{
    // A named file that does not open gives an empty path; the usual folders are not searched
    // instead.
    if (!explicit_file.empty())
        return reader.open(explicit_file) ? explicit_file : std::string();
    return open_settings_file(reader, input_folder, file_names::suite_settings);
}

int read_tabread_settings(tabread_settings& settings, platform::text_reader& reader)
{
    table_settings& table = settings.table;
    // Clearing first keeps columns of an earlier read out of the new table. The switches and
    // Quartis positions are not reset here.
    table.columns = {};
    table.column_count = 0;
    table.search = {};
    if (!reader.is_open()) {
        table.row_header = 0;
        for (record_field field : fixed_layout) {
            // column_count is both the next free index and the running total, so it has to start
            // at 0 and ends at 18.
            column_slot& slot = table.columns[static_cast<std::size_t>(table.column_count++)];
            slot.field = static_cast<int>(field);
        }
        return table.column_count;
    }
    std::string line;
    while (reader.read_line(line, settings_piece_length))
        apply_tabread_setting(settings, line);
    reader.close();
    return table.column_count;
}

void apply_tabread_setting(tabread_settings& settings, std::string_view line)
{
    // A line the table layout accepts is finished here and never compared with the keys below.
    if (apply_table_setting(settings.table, line))
        return;
    std::string key;
    std::string number_text;
    std::string text;
    const int n = split_settings_line(key, number_text, text, line);
    if (int* value = switch_of(settings, key)) {
        *value = n;
        return;
    }
    if (key == "Min_Semikolons") {
        // Zero or a negative number leaves the earlier minimum in force, at first 10.
        if (n > 0)
            settings.min_semikolons = n;
        return;
    }
    // A line "Job_ID 7" sets quartis_field[1] to 7, meaning that the item is read from position 7.
    // A key that matches no name changes nothing.
    for (int k = 1; k <= quartis_keys; ++k) {
        if (key == quartis_key_names[static_cast<std::size_t>(k)]) {
            settings.quartis_field[static_cast<std::size_t>(k)] = n;
            return;
        }
    }
}

}  // namespace tabulix::tabread

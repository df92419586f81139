/*
 * Checks how settings lines become a tabread_settings, and which settings file is opened. A line
 * is a key followed by its values, and it sets a table column, a switch or the position of an
 * export field. The first tests apply single lines to default settings; the later ones open a file
 * with a text_reader and read it whole. Reading sets up the columns anew but keeps switches that
 * no line names, so settings can be read into more than once.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "tabread/settings.h"
#include "support/testsupport.h"

namespace tabulix::tabread {
namespace {

using test::temp_folder;
using test::write_file;

// The lines work on one object in the order given, starting from the defaults, so a value no line
// sets shows its default.
tabread_settings apply(std::initializer_list<std::string_view> lines)
{
    tabread_settings settings;
    for (std::string_view line : lines)
        apply_tabread_setting(settings, line);
    return settings;
}

// Columns count from 1, the array from 0. The result refers into the settings, which must outlive
// it.
const column_slot& slot(const tabread_settings& settings, int n)
{
    return settings.table.columns[static_cast<std::size_t>(n) - 1];
}

// The slot stores the field as a plain int, so it is cast back for comparison.
record_field field_of(const tabread_settings& settings, int n)
{
    return static_cast<record_field>(slot(settings, n).field);
}

TEST(ApplyTabreadSetting, ColumnKeysOfLibraryAndConverter)
{
    // Most keys take the rest of the line as header, line end included, but spannweite2 takes one
    // word, so "Range two" becomes "Range". The search text is stored without its line end.
    const tabread_settings settings =
        apply({"nominal 3 Nominal value\n", "input2sn 1 SN\n", "snbulle 50 Bulle\n", "pathstring 2\n",
               "spannweite2 4 Range two\n", "Search_02 5 Teil\n", "row_header 1\n"});
    EXPECT_EQ(field_of(settings, 1), record_field::input2sn);
    EXPECT_EQ(slot(settings, 1).header, "SN\n");
    EXPECT_EQ(field_of(settings, 2), record_field::pathstring);
    EXPECT_EQ(field_of(settings, 3), record_field::nominal);
    EXPECT_EQ(slot(settings, 3).header, "Nominal value\n");
    EXPECT_EQ(field_of(settings, 4), record_field::spannweite2);
    EXPECT_EQ(slot(settings, 4).header, "Range");
    EXPECT_EQ(slot(settings, 5).search_index, 2);
    EXPECT_EQ(settings.table.search.entries[1].text, "Teil");
    EXPECT_EQ(field_of(settings, 50), record_field::snbulle);
    // The count is the highest column number and not the number of columns set: seven lines, one
    // of them a switch, give 50.
    EXPECT_EQ(settings.table.column_count, 50);
    EXPECT_EQ(settings.table.row_header, 1);
}

TEST(ApplyTabreadSetting, Switches)
{
    const tabread_settings settings = apply({"Quartis 0\n", "QuartisCorrect 0\n", "MassCorrect 1\n",
                                             "CSV_Del_Apostroph 1\n", "Min_Semikolons 5\n", "SN_Bulle_Art 2\n"});
    EXPECT_EQ(settings.quartis, 0);
    EXPECT_EQ(settings.quartis_correct, 0);
    EXPECT_EQ(settings.mass_correct, 1);
    EXPECT_EQ(settings.csv_del_apostroph, 1);
    EXPECT_EQ(settings.min_semikolons, 5);
    EXPECT_EQ(settings.sn_bulle_art, 2);

    // The default of quartis is 1, so a result of 1 means that the line set nothing. A key must
    // start the line, match in upper and lower case and be followed by a blank.
    struct {
        const char* name;
        std::string_view line;
        int quartis;
    } const cases[] = {
        {"minus sign skipped", "Quartis -2\n", 2},
        {"no number: 0", "Quartis off\n", 0},
        {"key alone on its line: the line end belongs to the key", "Quartis\n", 1},
        {"last line without line end", "Quartis 0", 0},
        {"other capitals", "quartis 0\n", 1},
        {"blank before the key", " Quartis 0\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apply({c.line}).quartis, c.quartis) << c.name;

    // Min_Semikolons takes only a number above 0.
    EXPECT_EQ(apply({"Min_Semikolons 0\n"}).min_semikolons, 10);
    EXPECT_EQ(apply({"Min_Semikolons x\n"}).min_semikolons, 10);
}

TEST(ApplyTabreadSetting, QuartisFieldNumbers)
{
    // The keys index both the positions and the names, so a change in their order has to be made
    // in both tables.
    const tabread_settings defaults;
    EXPECT_EQ(defaults.quartis_field[component_key(1, comp_actual)], 11);
    EXPECT_EQ(defaults.quartis_field[info_key(3, info_actual)], 41);
    EXPECT_EQ(quartis_key_names[component_key(2, comp_dev_perc)], "DevPerc_Comp2");
    EXPECT_EQ(quartis_key_names[info_key(2, info_nominal)], "Nominalinfo_Comp2");
    EXPECT_EQ(quartis_key_names[ref_elem1_range], "Elements_RefElem1_Range");
    EXPECT_EQ(quartis_key_names[61], "Elements_RefElem3_Range");

    // A value without digits gives 0 and 99 is stored unchecked; both lie outside the split fields
    // and read as empty later. Keys not named keep their default position, and none of these lines
    // adds a table column.
    const tabread_settings settings = apply({"Actual_Comp1 20\n", "Job_ID -\n", "Elements_RefElem3_Range 99\n"});
    EXPECT_EQ(settings.quartis_field[component_key(1, comp_actual)], 20);
    EXPECT_EQ(settings.quartis_field[job_id], 0);
    EXPECT_EQ(settings.quartis_field[61], 99);
    EXPECT_EQ(settings.quartis_field[id], 2);
    EXPECT_EQ(settings.table.column_count, 0);
}

TEST(ReadTabreadSettings, WithoutFileTheFixedLayout)
{
    // These values all differ from the defaults, so the checks below can tell what is reset and
    // what is kept. Index 29 is column 30, beyond the 18 columns of the fixed layout.
    tabread_settings settings;
    settings.table.row_header = 1;
    settings.quartis = 0;
    settings.table.columns[29].field = 1;
    settings.table.search.highest = 3;
    // A reader that was never opened stands for a missing settings file and selects the fixed
    // layout.
    platform::text_reader none;
    EXPECT_EQ(read_tabread_settings(settings, none), 18);
    const record_field expected[] = {
        record_field::number,     record_field::measurement,  record_field::nominal,  record_field::value,
        record_field::up_tol,     record_field::low_tol,      record_field::diff,     record_field::out_tol,
        record_field::element1,   record_field::spannweite1,  record_field::element2, record_field::spannweite2,
        record_field::mass_named, record_field::toleranz_art, record_field::input2sn, record_field::inputfile,
        record_field::pathstring, record_field::snbulle,
    };
    for (int n = 1; n <= 18; ++n) {
        EXPECT_EQ(field_of(settings, n), expected[n - 1]) << n;
        EXPECT_EQ(slot(settings, n).header, "");
    }
    EXPECT_EQ(field_of(settings, 30), record_field::none);
    EXPECT_EQ(settings.table.search.highest, 0);
    EXPECT_EQ(settings.table.row_header, 0);
    EXPECT_EQ(settings.quartis, 0);  // the other switches keep their values
}

TEST(ReadTabreadSettings, FromFile)
{
    temp_folder folder;
    // The 300 characters form an overlong line that matches no key and must not disturb the line
    // after it. The carriage return does not reach the header "Nr", and the last line is read
    // although it has no line end.
    write_file(folder / "a.ini",
               "row_header 1\r\nQuartis 0\r\nnumber 2 Nr\r\n" + std::string(300, 'y') + "\r\nvalue 1 Ist");
    tabread_settings settings;
    platform::text_reader reader;
    // The result is empty when no file could be opened, so it is checked before reading.
    ASSERT_FALSE(open_tabread_settings(reader, folder / "a.ini", "").empty());
    EXPECT_EQ(read_tabread_settings(settings, reader), 2);
    EXPECT_EQ(settings.table.row_header, 1);
    EXPECT_EQ(settings.quartis, 0);
    EXPECT_EQ(slot(settings, 2).header, "Nr\n");
    EXPECT_EQ(field_of(settings, 1), record_field::value);
    EXPECT_EQ(slot(settings, 1).header, "Ist");

    // An empty file defines no column; the fixed layout is not used.
    write_file(folder / "empty.ini", "");
    ASSERT_FALSE(open_tabread_settings(reader, folder / "empty.ini", "").empty());
    EXPECT_EQ(read_tabread_settings(settings, reader), 0);
    // Column 1 held the value field from the first file; that it is none now shows that reading
    // clears the columns even if the file has no lines.
    EXPECT_EQ(field_of(settings, 1), record_field::none);
}

TEST(OpenTabreadSettings, NamedFileIsTheOnlyCandidate)
{
    temp_folder input;
    temp_folder other;
    // The two files differ in their column number, so the first line read tells which of them was
    // opened.
    write_file(input / "tabulix.ini", "count 1\n");
    write_file(other / "named.ini", "count 2\n");
    platform::text_reader reader;
    std::string line;

    // With an empty name the tabulix.ini in the input folder is used.
    ASSERT_FALSE(open_tabread_settings(reader, "", input.path()).empty());
    reader.read_line(line, 254);
    EXPECT_EQ(line, "count 1\n");

    ASSERT_FALSE(open_tabread_settings(reader, other / "named.ini", input.path()).empty());
    reader.read_line(line, 254);
    EXPECT_EQ(line, "count 2\n");

    // tabulix.ini still exists in the input folder, so the empty result shows that a missing named
    // file does not fall back to it.
    EXPECT_TRUE(open_tabread_settings(reader, other / "missing.ini", input.path()).empty());
}

}  // namespace
}  // namespace tabulix::tabread

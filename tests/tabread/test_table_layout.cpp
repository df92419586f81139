// The converter's table layout as its settings file sets it: column slots,
// headers, the search table and the found lines.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "support/testsupport.h"
#include "tabread/settings.h"
#include "tabread/table_layout.h"

namespace tabulix::tabread {
namespace {

using test::temp_folder;
using test::write_file;

int field_of(std::string_view key) { return column_key_field(key); }

// Column numbers start at 1 and the array at 0, so 20 reads columns[19]; 0 would wrap to a huge
// index and must not be passed.
const column_slot& slot(const table_settings& s, int n) { return s.columns[static_cast<std::size_t>(n) - 1]; }

// Reads a settings file with the given content from a fresh folder.
table_settings read_from(const std::string& content, int* count = nullptr)
{
    temp_folder dir;
    write_file(dir / "tabulix.ini", content);
    platform::text_reader reader;
    // With an empty file name the settings come from tabulix.ini in the given folder. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    EXPECT_FALSE(open_tabread_settings(reader, "", dir.path()).empty());
    tabread_settings s;
    const int n = read_tabread_settings(s, reader);
    EXPECT_EQ(n, s.table.column_count);
    if (count)
        *count = n;
    return s.table;
}

TEST(TableLayout, OnlyRowHeaderGivesNoColumns)
{
    int count = -1;
    const table_settings s = read_from("row_header 1\r\n", &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s.row_header, 1);
    EXPECT_EQ(slot(s, 1).field, 0);
}

TEST(TableLayout, EmptyFileGivesNoColumns)
{
    int count = -1;
    read_from("", &count);
    EXPECT_EQ(count, 0);
}

TEST(TableLayout, ColumnKeysFillTheirSlots)
{
    int count = 0;
    // Columns 51 and 0 are refused, so the count stays 12, the highest slot filled, gaps included.
    // A capital letter or a leading blank spoils a key, and the later line for column 7 replaces
    // the earlier one.
    const table_settings s = read_from(
        "value 51 X\r\n"
        "value 0 X\r\n"
        "value 7 Actual\r\n"
        "Value 8 capital\r\n"
        " value 9 indented\r\n"
        "unknown 10 X\r\n"
        "nominal 7 Nominal\r\n"
        "spannweite2 12 Range two\r\n"
        "spannweite1 10 Range one\r\n"
        "count 3\r\n"
        "pathstring 2 Folder\r\n"
        "row_header -1\r\n",
        &count);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(s.row_header, 1);
    struct {
        int n;
        std::string_view key, header;
    } const expected[] = {
        {1, "", ""}, {2, "pathstring", "Folder\n"},      {3, "count", ""}, {7, "nominal", "Nominal\n"},  {8, "", ""},
        {9, "", ""}, {10, "spannweite1", "Range one\n"}, {11, "", ""},     {12, "spannweite2", "Range"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.n);
        EXPECT_EQ(slot(s, e.n).field, e.key.empty() ? 0 : field_of(e.key));
        EXPECT_EQ(slot(s, e.n).header, e.header);
        EXPECT_EQ(slot(s, e.n).search_index, 0);
    }
}

TEST(TableLayout, EveryColumnKeyIsKnown)
{
    std::string content;
    int n = 0;
    for (auto key : tabread_column_keys) {
        // The first key goes to column 1 with header H1, the second to column 2 with H2, so a
        // slot's field number must equal the key's place in the list.
        const std::string number = std::to_string(++n);
        content.append(key).append(" ").append(number).append(" H").append(number).append("\n");
    }
    int count = 0;
    const table_settings s = read_from(content, &count);
    EXPECT_EQ(count, 32);
    for (int i = 1; i <= 32; ++i) {
        EXPECT_EQ(slot(s, i).field, i);
        if (i != 13) {
            const std::string header = std::string("H").append(std::to_string(i));
            EXPECT_EQ(slot(s, i).header, header + "\n");
        }
    }
}

TEST(TableLayout, SearchKeysFillTheSearchTable)
{
    int count = 0;
    // Search_1 lacks the second digit and Search_10 names column 0, so neither claims a slot or
    // raises the highest entry above 3.
    table_settings s = read_from(
        "Search_03 20 Part no.\n"
        "Search_1 21 not a key\n"
        "Search_10 0 out of range\n"
        "Search_02 5 Serial",  // last line without line end
        &count);
    EXPECT_EQ(count, 20);
    EXPECT_EQ(s.search.highest, 3);
    EXPECT_EQ(s.search.entries[0].text, "");
    EXPECT_EQ(s.search.entries[1].text, "Serial");
    EXPECT_EQ(s.search.entries[2].text, "Part no.");
    EXPECT_EQ(s.search.entries[9].text, "");
    EXPECT_EQ(slot(s, 20).search_index, 3);
    EXPECT_EQ(slot(s, 20).field, 0);
    // A search column's header is its search text without the line end, unlike the header of a
    // plain column.
    EXPECT_EQ(slot(s, 20).header, "Part no.");
    EXPECT_EQ(slot(s, 5).search_index, 2);
    EXPECT_EQ(slot(s, 21).search_index, 0);

    // Entry 1 is in use with an empty text: every line is its found line.
    match_search_table(s.search, "Part no. 4711\n");
    match_search_table(s.search, "Serial 12\n");
    match_search_table(s.search, "other\n");
    // Of the three lines the last one stands, so a later match replaces an earlier one.
    EXPECT_EQ(s.search.entries[0].found_line, "other\n");
    EXPECT_EQ(s.search.entries[1].found_line, "Serial 12\n");
    EXPECT_EQ(s.search.entries[2].found_line, "Part no. 4711\n");
}

TEST(TableLayout, SearchKeyWithoutText)
{
    const table_settings s = read_from("Search_01 4\r\n");
    EXPECT_EQ(s.search.highest, 1);
    EXPECT_EQ(s.search.entries[0].text, "");
    EXPECT_EQ(slot(s, 4).search_index, 1);
}

TEST(TableLayout, LaterLinesOverrideEarlierOnes)
{
    const table_settings s = read_from(
        "Search_01 4 Text\n"
        "number 4 Number\n"
        "Search_02 6 A\n"
        "Search_02 7 B\n");
    EXPECT_EQ(slot(s, 4).field, field_of("number"));
    // A plain key that takes over a search column also clears its link to the search table.
    EXPECT_EQ(slot(s, 4).search_index, 0);
    EXPECT_EQ(slot(s, 6).search_index, 2);  // the slot keeps its entry, whose text changed
    EXPECT_EQ(slot(s, 6).header, "A");
    EXPECT_EQ(slot(s, 7).header, "B");
    EXPECT_EQ(s.search.entries[1].text, "B");
}

TEST(TableLayout, LongLinesAreReadInPieces)
{
    // The rest of a line longer than one piece is read as a line of its own.
    const table_settings s =
        read_from("diff 4 " + std::string(300, 'x') + "\r\n" + std::string(254, 'y') + "value 5 Tail\r\n");
    EXPECT_EQ(slot(s, 4).header, std::string(254 - 7, 'x'));
    EXPECT_EQ(slot(s, 5).field, field_of("value"));
    EXPECT_EQ(slot(s, 5).header, "Tail\n");
}

TEST(TableLayout, TheReadEndsAtCtrlZ)
{
    // Octal 032 is Ctrl-Z. Column 2 behind it is not read, or the count would be 2.
    const table_settings s = read_from("value 1 A\r\n\032value 2 B\r\n");
    EXPECT_EQ(s.column_count, 1);
}

}  // namespace
}  // namespace tabulix::tabread

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/settings.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::temp_folder;
using test::write_file;

TEST(SplitSettingsLine, FindsKeyNumberAndText)
{
    struct {
        std::string_view line, key, number, text;
        int value;
    } const cases[] = {
        {"nominal 3 Nominal value\n", "nominal", "3", "Nominal value\n", 3},
        {"row_header 1\n", "row_header", "1\n", "", 1},  // no text behind the number
        {"count\t7\tCounter\n", "count", "7", "Counter\n", 7},
        {"count abc 5 Text", "count", "5", "Text", 5},  // words before the digit are skipped
        {"number -3 X", "number", "3", "X", 3},         // never negative
        {"count 3x Text\n", "count", "3x", "Text\n", 3},
        {"count 3Text\n", "count", "3Text\n", "", 3},  // text written onto the number
        {"count 3 \t \n", "count", "3", "\n", 3},
        {"count abc\n", "count", "", "", 0},                     // no digit
        {" value 3 X\n", "", "3", "X\n", 3},                     // a leading blank: empty key
        {"nodelimiter12\n", "nodelimiter12\n", "12\n", "", 12},  // no blank: the key is the whole line
        {"row_header", "row_header", "", "", 0},
        {"", "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.line << "'");
        std::string key = "old", number = "old", text = "old";
        EXPECT_EQ(split_settings_line(key, number, text, c.line), c.value);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(text, c.text);
    }
}

int field_of(std::string_view key) { return column_key_field(library_column_keys, key); }

const column_slot& slot(const table_settings& s, int n) { return s.columns[static_cast<std::size_t>(n) - 1]; }

// Reads a settings file with the given content from a fresh folder.
table_settings read_from(const std::string& content, int* count = nullptr)
{
    temp_folder dir;
    write_file(dir / "tabulix.ini", content);
    table_settings s;
    const int n = read_settings(s, dir.path());
    EXPECT_EQ(n, s.column_count);
    if (count)
        *count = n;
    return s;
}

TEST(ReadSettings, WithoutAFileTheThirteenDefaultColumns)
{
    temp_folder dir;
    table_settings s;
    s.row_header = 5;
    s.columns[40].field = 3;
    EXPECT_EQ(read_settings(s, dir.path()), 13);
    const std::string_view expected[] = {"number",   "measurement", "nominal",   "value",    "up_tol",
                                         "low_tol",  "diff",        "out_tol",   "element1", "spannweite1",
                                         "element2", "spannweite2", "mass_named"};
    for (int n = 1; n <= 13; ++n) {
        EXPECT_EQ(slot(s, n).field, field_of(expected[n - 1])) << n;
        EXPECT_EQ(slot(s, n).header, "");
    }
    EXPECT_EQ(slot(s, 41).field, 0);
    EXPECT_EQ(s.row_header, 0);
    EXPECT_EQ(s.search.highest, 0);
}

TEST(ReadSettings, OnlyRowHeaderGivesNoColumns)
{
    int count = -1;
    const table_settings s = read_from("row_header 1\r\n", &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s.row_header, 1);
    EXPECT_EQ(slot(s, 1).field, 0);
}

TEST(ReadSettings, EmptyFileGivesNoColumns)
{
    int count = -1;
    read_from("", &count);
    EXPECT_EQ(count, 0);
}

TEST(ReadSettings, ColumnKeysFillTheirSlots)
{
    int count = 0;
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

TEST(ReadSettings, EveryColumnKeyIsKnown)
{
    std::string content;
    int n = 0;
    for (auto key : library_column_keys) {
        const std::string number = std::to_string(++n);
        content.append(key).append(" ").append(number).append(" H").append(number).append("\n");
    }
    int count = 0;
    const table_settings s = read_from(content, &count);
    EXPECT_EQ(count, 30);
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(slot(s, i).field, i);
        if (i != 13) {
            const std::string header = std::string("H").append(std::to_string(i));
            EXPECT_EQ(slot(s, i).header, header + "\n");
        }
    }
}

TEST(ReadSettings, SearchKeysFillTheSearchTable)
{
    int count = 0;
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
    EXPECT_EQ(slot(s, 20).header, "Part no.");
    EXPECT_EQ(slot(s, 5).search_index, 2);
    EXPECT_EQ(slot(s, 21).search_index, 0);

    // Entry 1 is in use with an empty text: every line is its found line.
    match_search_table(s.search, "Part no. 4711\n");
    match_search_table(s.search, "Serial 12\n");
    match_search_table(s.search, "other\n");
    EXPECT_EQ(s.search.entries[0].found_line, "other\n");
    EXPECT_EQ(s.search.entries[1].found_line, "Serial 12\n");
    EXPECT_EQ(s.search.entries[2].found_line, "Part no. 4711\n");
}

TEST(ReadSettings, SearchKeyWithoutText)
{
    const table_settings s = read_from("Search_01 4\r\n");
    EXPECT_EQ(s.search.highest, 1);
    EXPECT_EQ(s.search.entries[0].text, "");
    EXPECT_EQ(slot(s, 4).search_index, 1);
}

TEST(ReadSettings, LaterLinesOverrideEarlierOnes)
{
    const table_settings s = read_from(
        "Search_01 4 Text\n"
        "number 4 Number\n"
        "Search_02 6 A\n"
        "Search_02 7 B\n");
    EXPECT_EQ(slot(s, 4).field, field_of("number"));
    EXPECT_EQ(slot(s, 4).search_index, 0);
    EXPECT_EQ(slot(s, 6).search_index, 2);  // the slot keeps its entry, whose text changed
    EXPECT_EQ(slot(s, 6).header, "A");
    EXPECT_EQ(slot(s, 7).header, "B");
    EXPECT_EQ(s.search.entries[1].text, "B");
}

TEST(ReadSettings, LongLinesAreReadInPieces)
{
    // The rest of a line longer than one piece is read as a line of its own.
    const table_settings s =
        read_from("diff 4 " + std::string(300, 'x') + "\r\n" + std::string(254, 'y') + "value 5 Tail\r\n");
    EXPECT_EQ(slot(s, 4).header, std::string(254 - 7, 'x'));
    EXPECT_EQ(slot(s, 5).field, field_of("value"));
    EXPECT_EQ(slot(s, 5).header, "Tail\n");
}

TEST(ReadSettings, TheReadEndsAtCtrlZ)
{
    const table_settings s = read_from("value 1 A\r\n\032value 2 B\r\n");
    EXPECT_EQ(s.column_count, 1);
}

// Runs a test body in another current folder.
class in_folder {
public:
    explicit in_folder(const std::string& folder) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~in_folder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

TEST(ReadSettings, TheInputFolderComesBeforeTheCurrentFolder)
{
    temp_folder input, current;
    write_file(current / "tabulix.ini", "value 2 Current\n");
    in_folder cd(current.path());
    table_settings s;
    EXPECT_EQ(read_settings(s, input.path()), 2);  // nothing in the input folder
    EXPECT_EQ(slot(s, 2).header, "Current\n");
    write_file(input / "tabulix.ini", "value 3 Input\n");
    EXPECT_EQ(read_settings(s, input.path()), 3);
    EXPECT_EQ(slot(s, 2).field, 0);  // nothing left from the earlier read
    EXPECT_EQ(slot(s, 3).header, "Input\n");
}

TEST(OpenSettingsFile, FolderIsJoinedDirectly)
{
    temp_folder dir;
    write_file(dir / "tallybook.ini", "x\n");
    platform::text_reader reader;
    std::string folder = dir.path();
    folder.pop_back();  // without its separator the joined name does not exist
    EXPECT_EQ(open_settings_file(reader, folder, "tallybook.ini"), "");
    EXPECT_EQ(open_settings_file(reader, dir.path(), "tallybook.ini"), dir / "tallybook.ini");
}

}  // namespace
}  // namespace tabulix

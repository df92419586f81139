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

TEST(OpenSettingsFile, TheFolderComesBeforeTheCurrentFolder)
{
    temp_folder input, current;
    write_file(current / "tabulix.ini", "value 2 Current\n");
    in_folder cd(current.path());
    platform::text_reader reader;
    EXPECT_EQ(open_settings_file(reader, input.path(), "tabulix.ini"), "tabulix.ini");  // nothing in the folder
    write_file(input / "tabulix.ini", "value 3 Input\n");
    EXPECT_EQ(open_settings_file(reader, input.path(), "tabulix.ini"), input / "tabulix.ini");
    std::string line;
    ASSERT_TRUE(reader.read_line(line, settings_piece_length));
    EXPECT_EQ(line, "value 3 Input\n");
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

/*
 * Runs the headerless tool on temporary folders and checks what becomes of tallybook.ini: a line
 * that starts with row_header and a blank or tab is replaced by row_header, a tab and 0. The
 * parameterized cases compare the text before and after byte for byte. The single tests then vary
 * where the settings lie (the folder given as argument, the current folder, the program's folder)
 * and check that the result goes to the folder given. The last ones block the writing and look at
 * exit code, message and the files left behind.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;
using files = std::vector<std::string>;

// Tries a real write instead of reading the mode bits, because a privileged user can write despite
// them. The probe is removed again so that later comparisons with dir.files() stay exact.
bool is_writable(const temp_folder& dir)
{
    const std::string probe = dir / "probe";
    write_file(probe, "x");
    const bool writable = test::exists(probe);
    platform::remove_file(probe);
    return writable;
}

// One settings text and the exact bytes expected after the run. The name becomes part of the test
// name, so it must be unique and made of letters, digits and underscores.
struct rewrite_case {
    const char* name;
    std::string before, after;
};

class HeaderlessRewrites : public ::testing::TestWithParam<rewrite_case> {};

TEST_P(HeaderlessRewrites, TheSettingsInTheFolder)
{
    const auto& c = GetParam();
    // The run starts in a second, empty folder, so the settings can be found through the argument
    // but not through the current folder.
    temp_folder dir, elsewhere;
    write_file(dir / "tallybook.ini", c.before);
    const auto r = run_tool("headerless", {dir.path()}, elsewhere.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "tallybook.ini"), c.after);
    // The settings file must be the sole entry, which also shows that no temporary file is left.
    EXPECT_EQ(dir.files(), files{"tallybook.ini"});
}

// The key must match in case, start the line and be followed by a blank or tab. Line ends come out
// as CR LF: "row_header 1\nx 2\n" gives "row_header\t0\r\nx 2\r\n". An unchanged last line without
// an end stays without one, but a replaced one gets it. Byte \032 ends the text. In the long line,
// the 254 x fill one piece, so the next piece starts with row_header and is replaced like a line
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderlessRewrites,
    ::testing::Values(rewrite_case{"row_header_becomes_0", "value 3 Actual\r\nrow_header 1 with text\r\ncount 1\r\n",
                                   "value 3 Actual\r\nrow_header\t0\r\ncount 1\r\n"},
                      rewrite_case{"tab_and_no_number", "row_header\t\r\n", "row_header\t0\r\n"},
                      rewrite_case{"longer_key_stays", "row_headerX 1\r\n", "row_headerX 1\r\n"},
                      rewrite_case{"leading_blank_stays", " row_header 1\r\n", " row_header 1\r\n"},
                      rewrite_case{"other_capitals_stay", "Row_header 1\r\n", "Row_header 1\r\n"},
                      rewrite_case{"key_without_blank_stays", "row_header\r\n", "row_header\r\n"},
                      rewrite_case{"every_row_header_line", "row_header 1\nx 2\nrow_header 5\n",
                                   "row_header\t0\r\nx 2\r\nrow_header\t0\r\n"},
                      rewrite_case{"last_line_without_end_stays", "a 1\r\nb 2", "a 1\r\nb 2"},
                      rewrite_case{"replaced_last_line_gets_an_end", "a 1\r\nrow_header 1", "a 1\r\nrow_header\t0\r\n"},
                      rewrite_case{"no_row_header_line", "a 1\nb 2\n", "a 1\r\nb 2\r\n"},
                      rewrite_case{"empty_file", "", ""},
                      rewrite_case{"ctrl_z_ends_the_text", "row_header 1\r\n\032x\r\n", "row_header\t0\r\n"},
                      rewrite_case{"long_line_in_pieces", std::string(254, 'x') + "row_header 1\r\n",
                                   std::string(254, 'x') + "row_header\t0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Headerless, FolderWithBlanks)
{
    temp_folder dir;
    // The argument ends in a separator because the tool puts the file name directly behind it;
    // FolderWithoutSeparatorJoinsTheNames shows the result without one.
    const std::string folder = dir / "my settings" + platform::path_separator;
    std::filesystem::create_directory(dir / "my settings");
    write_file(folder + "tallybook.ini", "row_header 1\r\n");
    EXPECT_EQ(run_tool("headerless", {folder}).exit_code, 0);
    EXPECT_EQ(read_file(folder + "tallybook.ini"), "row_header\t0\r\n");
}

// The current folder serves as a source when the given folder has no settings. That source must
// stay as it was, and the rewritten copy appears in the given folder.
TEST(Headerless, SettingsFromTheCurrentFolderAreWrittenToTheWorkingFolder)
{
    temp_folder dir, current;
    write_file(current / "tallybook.ini", "row_header 1\r\n");
    const auto r = run_tool("headerless", {dir.path()}, current.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(read_file(current / "tallybook.ini"), "row_header 1\r\n");
    EXPECT_EQ(read_file(dir / "tallybook.ini"), "row_header\t0\r\n");
    EXPECT_EQ(current.files(), files{"tallybook.ini"});
}

TEST(Headerless, SettingsFromTheProgramFolder)
{
    temp_folder dir, current;
    const std::string beside_program = test::suite_folder() + "tallybook.ini";
    // This folder is shared with other tests, so a settings file already there must stop the test
    // before it is overwritten or removed.
    ASSERT_FALSE(test::exists(beside_program));
    write_file(beside_program, "row_header 1\r\n");
    const auto r = run_tool("headerless", {dir.path()}, current.path());
    // The content is kept and the file removed before the checks, as a leftover would be found by
    // other runs that expect no settings.
    const std::string left = read_file(beside_program);
    platform::remove_file(beside_program);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(left, "row_header 1\r\n");
    EXPECT_EQ(read_file(dir / "tallybook.ini"), "row_header\t0\r\n");
}

// Without a closing separator, "sub" and "tallybook.ini" join to "subtallybook.ini" beside the
// folder. No such file exists, so the settings come from the current folder and are written under
// the joined name. The different numbers 1 and 2 tell the two sources apart, and the file inside
// sub stays untouched.
TEST(Headerless, FolderWithoutSeparatorJoinsTheNames)
{
    temp_folder dir, current;
    std::filesystem::create_directory(dir / "sub");
    write_file(dir / "sub" + platform::path_separator + "tallybook.ini", "row_header 1\r\n");
    write_file(current / "tallybook.ini", "row_header 2\r\n");
    EXPECT_EQ(run_tool("headerless", {dir / "sub"}, current.path()).exit_code, 0);
    EXPECT_EQ(read_file(dir / "subtallybook.ini"), "row_header\t0\r\n");
    EXPECT_EQ(read_file(dir / "sub" + platform::path_separator + "tallybook.ini"), "row_header 1\r\n");
}

// Having nothing to do is no error: the tool ends with 0 and an empty error text, and creates no
// settings file.
TEST(Headerless, NothingToDo)
{
    temp_folder dir, current;
    write_file(dir / "tallybook.ini", "row_header 1\r\n");
    // Wrong argument counts.
    for (const auto& args : {std::vector<std::string>{}, {dir.path(), dir.path()}}) {
        const auto r = run_tool("headerless", args, current.path());
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(read_file(dir / "tallybook.ini"), "row_header 1\r\n");
    // No settings file anywhere.
    temp_folder empty;
    const auto r = run_tool("headerless", {empty.path()}, current.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(empty.files().empty());
    EXPECT_TRUE(current.files().empty());
}

TEST(Headerless, AFolderUnderTheOldTemporaryNameIsNotInTheWay)
{
    temp_folder dir;
    write_file(dir / "tallybook.ini", "row_header 1\r\n");
    std::filesystem::create_directory(dir / "tabulix_ini");
    const auto r = run_tool("headerless", {dir.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read_file(dir / "tallybook.ini"), "row_header\t0\r\n");
    // files() names folders too, so the folder must still be listed beside the settings.
    EXPECT_EQ(dir.files(), (files{"tabulix_ini", "tallybook.ini"}));
}

TEST(Headerless, FailedReplacementRemovesTheTemporaryFile)
{
    // The settings come from the current folder; their place in the working
    // folder is taken by a folder of that name.
    temp_folder dir, current;
    write_file(current / "tallybook.ini", "row_header 1\r\n");
    // A file cannot take the place of a folder, so the rewriting itself works and the final
    // replacement fails.
    std::filesystem::create_directory(dir / "tallybook.ini");
    const auto r = run_tool("headerless", {dir.path()}, current.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("tallybook.ini"), std::string::npos);
    EXPECT_EQ(dir.files(), files{"tallybook.ini"});
    EXPECT_TRUE(platform::is_folder(dir / "tallybook.ini"));
}

TEST(Headerless, ReadOnlyFolderLeavesTheSettings)
{
    temp_folder dir;
    write_file(dir / "tallybook.ini", "row_header 1\r\n");
    namespace fs = std::filesystem;
    // Taking the write bits from the folder, not from the file, prevents new entries in it, while
    // the settings remain readable.
    fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Must follow the change of permissions, since it tests their effect for the user running the
    // tests.
    if (is_writable(dir))
        GTEST_SKIP() << "the folder stays writable for this user";
    const auto r = run_tool("headerless", {dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(dir / "tallybook.ini"), std::string::npos);
    EXPECT_EQ(read_file(dir / "tallybook.ini"), "row_header 1\r\n");
    EXPECT_EQ(dir.files(), files{"tallybook.ini"});
}

}  // namespace
}  // namespace tabulix

/*
 * Runs the oemfix tool on files in temporary folders and checks that it converts them in place
 * from the OEM to the ANSI code page, with LF line ends turned into CR LF. The parameterized cases
 * compare whole contents byte for byte. The single tests cover the arguments, error messages,
 * names already taken in the folder, a folder without write permission and the file's mode. Most
 * of them also compare the folder's listing, so a temporary file left by a run would show up.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using namespace std::literals;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

// True when files can be created in the folder (always so for a privileged user).
bool is_writable(const temp_folder& dir)
{
    const std::string probe = dir / "probe";
    write_file(probe, "x");
    const bool writable = test::exists(probe);
    // The probe must be gone before a test compares dir.files() with the names it expects.
    platform::remove_file(probe);
    return writable;
}

// File content before the run and the exact bytes expected after it; the name ends up in the test
// name.
struct conversion_case {
    const char* name;
    std::string before, after;
};

class OemfixConverts : public ::testing::TestWithParam<conversion_case> {};

TEST_P(OemfixConverts, TheFileInPlace)
{
    const auto& c = GetParam();
    temp_folder dir;
    write_file(dir / "list.txt", c.before);
    const auto r = run_tool("oemfix", {dir / "list.txt"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "list.txt"), c.after);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"list.txt"});  // the temporary file is gone
}

// 601 bytes with the one letter to convert in the middle. However the tool reads the line, it must
// come out without an added line end.
const std::string long_line = std::string(300, 'a') + "\x84" + std::string(300, 'b');

// Input that is ANSI already is not recognized, so a second run changes it again: \233 becomes
// \370, and \370 becomes \260. Octal escapes end after three digits, which makes "\3611" the byte
// \361 followed by the character 1. The s suffix keeps the bytes behind the NUL, where a plain
// literal would end the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, OemfixConverts,
    ::testing::Values(conversion_case{"ascii_stays", "Line 1\r\nLine 2\r\n", "Line 1\r\nLine 2\r\n"},
                      conversion_case{"oem_letters", "\x84 \x94 \x81 \x8E \x99 \x9A \xE1\r\n",
                                      "\xE4 \xF6 \xFC \xC4 \xD6 \xDC \xDF\r\n"},
                      conversion_case{"oem_symbols", "5\370 \233 \235 \346m \3611\r\n",
                                      "5\260 \370 \330 \265m \2611\r\n"},
                      conversion_case{"ansi_is_changed_again", "\xF8\r\n", "\xB0\r\n"},
                      conversion_case{"lf_becomes_crlf", "a\nb\n", "a\r\nb\r\n"},
                      conversion_case{"lone_cr_stays", "a\rb\r\n", "a\rb\r\n"},
                      conversion_case{"long_line_comes_out_whole", long_line + "\r\n",
                                      std::string(300, 'a') + "\xE4" + std::string(300, 'b') + "\r\n"},
                      conversion_case{"empty_file", "", ""},
                      conversion_case{"last_line_without_end", "a\r\n\201b", "a\r\n\374b"},
                      conversion_case{"ctrl_z_ends_the_text", "a\r\n\032rest\r\n", "a\r\n"},
                      conversion_case{"nul_bytes_kept", "a\0b\r\n"s, "a\0b\r\n"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Oemfix, NameWithBlanks)
{
    temp_folder dir;
    write_file(dir / "my list.txt", "\x84\r\n");
    const auto r = run_tool("oemfix", {dir / "my list.txt"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(read_file(dir / "my list.txt"), "\xE4\r\n");
}

// No argument and two arguments both end quietly with 0. The bare \n shows that the file was not
// rewritten at all, as any conversion would have made it \r\n.
TEST(Oemfix, WrongArgumentCountChangesNothing)
{
    temp_folder dir;
    write_file(dir / "a.txt", "\x84\n");
    for (const auto& args : {std::vector<std::string>{}, {dir / "a.txt", dir / "a.txt"}}) {
        const auto r = run_tool("oemfix", args, dir.path());
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(read_file(dir / "a.txt"), "\x84\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"a.txt"});
}

TEST(Oemfix, MissingFileIsReported)
{
    temp_folder dir;
    const auto r = run_tool("oemfix", {dir / "missing.txt"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos);
    // The first line end must be the last character. With an empty text both sides would be npos
    // and compare equal, so the check above for the file name is needed as well.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);  // one line
    EXPECT_TRUE(dir.files().empty());
}

TEST(Oemfix, LeftoversUnderOldTemporaryNamesAreNotInTheWay)
{
    // A folder or a stale file where a temporary file of another name scheme
    // (or a killed run) stood: the run writes under a name of its own.
    temp_folder dir;
    write_file(dir / "a.txt", "\x84\r\n");
    std::filesystem::create_directory(dir / "a.txtNEW");
    write_file(dir / "a.txt.1-1.tabulix-tmp", "left by a killed run\r\n");
    const auto r = run_tool("oemfix", {dir / "a.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read_file(dir / "a.txt"), "\xE4\r\n");
    EXPECT_EQ(read_file(dir / "a.txt.1-1.tabulix-tmp"), "left by a killed run\r\n");
    // The stale file and the folder are neither used nor cleared away, and the run adds no entry
    // of its own.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a.txt", "a.txt.1-1.tabulix-tmp", "a.txtNEW"}));
}

TEST(Oemfix, ReadOnlyFolderLeavesTheFile)
{
    temp_folder dir;
    write_file(dir / "a.txt", "\x84\r\n");
    namespace fs = std::filesystem;
    // The file itself stays writable. What the missing bits prevent is creating or replacing
    // entries in the folder, so the tool must report the failure and leave the old bytes complete.
    fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (is_writable(dir))
        GTEST_SKIP() << "the folder stays writable for this user";
    const auto r = run_tool("oemfix", {dir / "a.txt"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(dir / "a.txt"), std::string::npos);
    EXPECT_EQ(read_file(dir / "a.txt"), "\x84\r\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"a.txt"});
}

// The result is written under a temporary name and takes the place of the old file, so the mode
// has to be carried over to it.
TEST(Oemfix, KeepsThePermissionsOfTheFile)
{
    if (platform::is_windows)
        GTEST_SKIP() << "no mode bits";
    namespace fs = std::filesystem;
    temp_folder dir;
    write_file(dir / "a.sh", "\x84\n");
    // Execute permission is not given to newly created files by default, so a lost mode would be
    // noticed.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec;
    fs::permissions(dir / "a.sh", mode);
    EXPECT_EQ(run_tool("oemfix", {dir / "a.sh"}).exit_code, 0);
    EXPECT_EQ(read_file(dir / "a.sh"), "\xE4\r\n");
    EXPECT_EQ(fs::status(dir / "a.sh").permissions(), mode);
}

}  // namespace
}  // namespace tabulix

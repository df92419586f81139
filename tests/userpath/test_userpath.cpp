// The installer's PATH helper: the folder list rules, and the program on a
// PATH longer than the installer's own strings can hold.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/system.h"
#include "support/testsupport.h"
#include "userpath/path_list.h"

namespace tabulix {
namespace {

// An entry counts as the folder whatever its letter case, with or without a closing backslash or
// quotes around it, but just as a whole: neither bin2 nor the parent C:\tabulix stands in for
// C:\tabulix\bin.
TEST(PathList, AddsAtTheEndOnlyWhenNoEntryNamesTheFolder)
{
    struct {
        std::string_view before, folder, after;
        bool added;
    } const cases[] = {
        {"", "C:\\tabulix\\bin", "C:\\tabulix\\bin", true},
        {"C:\\a", "C:\\tabulix\\bin", "C:\\a;C:\\tabulix\\bin", true},
        {"C:\\a;", "C:\\tabulix\\bin", "C:\\a;;C:\\tabulix\\bin", true},  // removing it gives back "C:\a;"
        {"C:\\a;c:\\TABULIX\\Bin;C:\\b", "C:\\tabulix\\bin", "C:\\a;c:\\TABULIX\\Bin;C:\\b", false},
        {"C:\\a;C:\\tabulix\\bin\\", "C:\\tabulix\\bin", "C:\\a;C:\\tabulix\\bin\\", false},
        {"\"C:\\Program Files\\tabulix\\bin\";C:\\a", "C:\\Program Files\\tabulix\\bin",
         "\"C:\\Program Files\\tabulix\\bin\";C:\\a", false},
        {"C:\\tabulix\\bin2", "C:\\tabulix\\bin", "C:\\tabulix\\bin2;C:\\tabulix\\bin", true},
        {"C:\\tabulix", "C:\\tabulix\\bin", "C:\\tabulix;C:\\tabulix\\bin", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // add_folder edits the string it is given, so each case works on a copy; where nothing is
        // added, after equals before and the comparison shows the text was left alone.
        std::string path(c.before);
        EXPECT_EQ(userpath::add_folder(path, c.folder), c.added);
        EXPECT_EQ(path, c.after);
    }
}

// One semicolon goes with the entry, no more: "C:\a;;C:\tabulix\bin" becomes "C:\a;", which undoes
// exactly what adding to "C:\a;" did.
TEST(PathList, RemovesTheEntryWhereverItStandsAndNothingElse)
{
    struct {
        std::string_view before, after;
        bool removed;
    } const cases[] = {
        {"C:\\tabulix\\bin", "", true},
        {"C:\\tabulix\\bin;C:\\a", "C:\\a", true},
        {"C:\\a;C:\\tabulix\\bin", "C:\\a", true},
        {"C:\\a;C:\\TABULIX\\bin\\;C:\\b", "C:\\a;C:\\b", true},
        {"C:\\a;;C:\\tabulix\\bin", "C:\\a;", true},
        {"C:\\a;\"C:\\tabulix\\bin\";%SystemRoot%", "C:\\a;%SystemRoot%", true},
        {"C:\\tabulix\\bin;C:\\a;C:\\tabulix\\bin", "C:\\tabulix\\bin;C:\\a", true},  // the last one: the one added
        {"C:\\a;C:\\tabulix\\bin2;C:\\tabulix", "C:\\a;C:\\tabulix\\bin2;C:\\tabulix", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::string path(c.before);
        EXPECT_EQ(userpath::remove_folder(path, "C:\\tabulix\\bin"), c.removed);
        EXPECT_EQ(path, c.after);
    }
}

// The program on the registry of the system: the user's PATH of this test.
// Under Windows it would be the PATH of the test prefix itself; the installer
// test runs it there in a prefix of its own.
class UserpathProgram : public testing::Test {
protected:
    void SetUp() override
    {
        if (platform::is_windows)
            GTEST_SKIP() << "changes the user's PATH; tested through the installer";
        // The Environment key exists but holds no Path value, so each test starts from a user
        // without a PATH.
        test::write_file(registry_file, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Environment]\r\n");
        platform::set_environment("TABULIX_REGISTRY", registry_file);
    }
    // The variable belongs to the process, not to the fixture; left set, it would keep later tests
    // in the same process pointed at this test's registry file.
    void TearDown() override { platform::set_environment("TABULIX_REGISTRY", ""); }

    // Returns the program's exit code: 0 when the PATH was changed, 3 when there was nothing to
    // change, 1 when it could not be written. A command line without a folder gives 2 and is
    // started without this helper.
    int run(const std::string& verb, const std::string& folder)
    {
        platform::process_request request;
        request.arguments = {test::stand_in_path("userpath"), verb, folder};
        request.stderr_file = folder_ / "err.txt";
        return test::start_and_wait(request);
    }
    static std::string user_path()
    {
        std::string path;
        bool expandable = false;
        if (!platform::registry_read_unicode(platform::registry_root::current_user, "Environment", "Path", path,
                                             expandable))
            return "<none>";
        return path;
    }

    // Must stay declared before registry_file, whose initializer uses it: members are initialized
    // in order of declaration.
    test::temp_folder folder_;
    std::string registry_file = folder_ / "registry.reg";
};

TEST_F(UserpathProgram, AddsOnceAndRemovesBackToTheLongPathItFound)
{
    // 2,000 characters of other folders, one of them not in ASCII.
    std::string before =
        "C:\\Users\\anna\\M\xC3\xBC"
        "ller";
    // The size counts bytes: 21 to start with, then 17 to 19 for each entry, so the loop ends
    // after folder109 at 2001 bytes, which are 2000 characters because the umlaut takes two bytes.
    for (int i = 0; before.size() < 2000; ++i)
        before += ";D:\\tools\\folder" + std::to_string(i);
    // Everything below compares with this value, so the test stops here if it cannot be stored.
    ASSERT_TRUE(
        platform::registry_write_unicode(platform::registry_root::current_user, "Environment", "Path", before, true));
    const std::string folder = "C:\\Program Files\\tabulix\\bin";

    EXPECT_EQ(run("add", folder), 0);
    EXPECT_EQ(user_path(), before + ";" + folder);
    // Repeating a verb reports 3 and must leave the long value as it was, byte for byte.
    EXPECT_EQ(run("add", folder), 3);
    EXPECT_EQ(user_path(), before + ";" + folder);
    EXPECT_EQ(run("remove", folder), 0);
    EXPECT_EQ(user_path(), before);
    EXPECT_EQ(run("remove", folder), 3);
    EXPECT_EQ(user_path(), before);
}

TEST_F(UserpathProgram, APathOfItsOwnComesAndGoes)
{
    EXPECT_EQ(run("add", "C:\\tabulix\\bin"), 0);
    EXPECT_EQ(user_path(), "C:\\tabulix\\bin");
    EXPECT_EQ(run("remove", "C:\\tabulix\\bin"), 0);
    EXPECT_EQ(user_path(), "<none>");
}

TEST_F(UserpathProgram, WrongCommandLinesAndAnUnwritablePath)
{
    // Both command lines end before the folder, so the known verb gets the same usage text and
    // exit code as the unknown one.
    for (const char* verb : {"append", "add"}) {
        platform::process_request request;
        request.arguments = {test::stand_in_path("userpath"), verb};
        request.stderr_file = folder_ / "err.txt";
        EXPECT_EQ(test::start_and_wait(request), 2);
        EXPECT_EQ(test::read_file(folder_ / "err.txt"), "usage: userpath add|remove FOLDER\n");
    }
    test::write_file(registry_file, "REGEDIT4\r\n");  // no Environment key to write to
    EXPECT_EQ(run("add", "C:\\tabulix\\bin"), 1);
    // The runs above wrote to the same err.txt, so the exact match also shows that this message
    // replaced the usage text.
    EXPECT_EQ(test::read_file(folder_ / "err.txt"), "userpath: cannot write the PATH of the current user\n");
}

}  // namespace
}  // namespace tabulix

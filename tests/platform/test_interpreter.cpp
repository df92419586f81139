// The command interpreter, the temporary folder and the environment of the
// platform layer.
#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace platform = tabulix::platform;
using tabulix::test::read_file;
using tabulix::test::temp_folder;

namespace {

// Sets an environment variable for the length of a test.
class scoped_environment {
public:
    // name_ is declared before old_, so it is already filled when old_ is read from it. The
    // parameter has been moved from by then and must not be used for the lookup.
    scoped_environment(std::string name, const std::string& value)
        : name_(std::move(name)), old_(platform::environment(name_))
    {
        platform::set_environment(name_, value);
    }
    ~scoped_environment() { platform::set_environment(name_, old_); }

private:
    std::string name_;
    std::string old_;
};

}  // namespace

TEST(CommandInterpreter, RunsTheTextAndGivesItsExitCode)
{
    temp_folder dir;
    EXPECT_EQ(platform::run_command_interpreter("exit 3"), 3);
    // No blank stands before the > because the Windows interpreter would echo it as part of the
    // text.
    EXPECT_EQ(platform::run_command_interpreter("echo one two>" + (dir / "out.txt")), 0);
    std::string expected = platform::is_windows ? "one two\r\n" : "one two\n";
    EXPECT_EQ(read_file(dir / "out.txt"), expected);
}

TEST(CommandInterpreter, ChainedCommandsRunInOneInterpreter)
{
    temp_folder dir;
    std::string out = dir / "out.txt";
    // The first command creates the file and the second appends to it. The operators have a
    // meaning only to an interpreter, so both lines arrive only if the whole text reaches one.
    EXPECT_EQ(platform::run_command_interpreter("echo a>" + out + "&& echo b>>" + out), 0);
    EXPECT_EQ(read_file(out), platform::is_windows ? "a\r\nb\r\n" : "a\nb\n");
}

// A batch script runs in the folder it is given, its exit code comes back,
// and its standard output goes into the file named (the wizards' dialog
// pages show it from there).
TEST(BatchScript, RunsInItsFolderWithItsOutputInAFile)
{
    temp_folder dir;
    temp_folder work;
    const std::string script = dir / (std::string("job") + platform::batch_script_extension);
    // The script lies in one folder and runs in another. The relative name here.txt therefore
    // shows which folder was current, while "summary" goes to the standard output.
    tabulix::test::write_file(script, platform::is_windows
                                          ? "@echo off\r\necho done>here.txt\r\necho summary\r\nexit /b 4\r\n"
                                          : "echo done >here.txt\necho summary\nexit 4\n");
    EXPECT_EQ(platform::run_batch_script(script, work.path(), dir / "printed.txt"), 4);
    EXPECT_EQ(read_file(dir / "printed.txt"), platform::is_windows ? "summary\r\n" : "summary\n");
    EXPECT_TRUE(tabulix::test::exists(work / "here.txt"));
}

TEST(TemporaryFolder, ComesFromTheEnvironmentWithATrailingSeparator)
{
    if (platform::is_windows) {
        scoped_environment base("TABULIX_TEST_BASE", "C:\\base");
        scoped_environment temp("TEMP", "%TABULIX_TEST_BASE%\\tmp");
        EXPECT_EQ(platform::temporary_folder(), "C:\\base\\tmp\\");
    } else {
        {
            // The inner block ends before TMPDIR is set again, so the second guard saves the value
            // from before the test and not /var/tmp/x.
            scoped_environment temp("TMPDIR", "/var/tmp/x");
            EXPECT_EQ(platform::temporary_folder(), "/var/tmp/x/");
        }
        // An empty TMPDIR counts as no setting, and the folder falls back to /tmp/.
        scoped_environment temp("TMPDIR", "");
        EXPECT_EQ(platform::temporary_folder(), "/tmp/");
    }
}

TEST(Environment, SetValueReachesStartedPrograms)
{
    scoped_environment value("TABULIX_TEST_VALUE", "seen");
    EXPECT_EQ(platform::environment("TABULIX_TEST_VALUE"), "seen");
    temp_folder dir;
    // The started interpreter expands the reference, not this process, so the file shows what the
    // child inherited.
    std::string reference = platform::is_windows ? "%TABULIX_TEST_VALUE%" : "$TABULIX_TEST_VALUE";
    platform::run_command_interpreter("echo " + reference + ">" + (dir / "out.txt"));
    EXPECT_EQ(read_file(dir / "out.txt"), platform::is_windows ? "seen\r\n" : "seen\n");
}

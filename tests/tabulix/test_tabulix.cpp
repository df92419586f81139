// End-to-end: the launcher runs commands as the started programs see them, and
// without a command the main dialog shows (a terminal menu on Linux).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix::gui {
namespace {

using test::read_file;
using test::run_tool;
using test::stand_in_path;
using test::temp_folder;
using test::write_file;

// What record_start wrote for each start: its command line text, then its arguments.
struct start_record {
    std::string command_line;
    std::vector<std::string> arguments;
};

std::vector<start_record> starts_recorded(const temp_folder& folder)
{
    std::vector<start_record> starts;
    const std::string text = read_file(folder / "record.txt");
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    start_record current;
    bool first = true;
    for (const auto& line : lines) {
        if (line == "--") {
            starts.push_back(current);
            current = {};
            first = true;
        } else if (first) {
            current.command_line = line;
            first = false;
        } else {
            current.arguments.push_back(line);
        }
    }
    return starts;
}

TEST(Launcher, StartedProgramReceivesAllItsArguments)
{
    temp_folder folder;
    const std::string recorder = stand_in_path("record_start");
    const auto result = run_tool("tabulix", {recorder, "a", "b c"}, folder.path());
    EXPECT_EQ(result.exit_code, 0);
    const auto starts = starts_recorded(folder);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{"a", "b c"}));
    if (platform::is_windows) {
        EXPECT_EQ(starts[0].command_line, recorder + " a \"b c\"");
    }
}

TEST(Launcher, NumberedCommandNamesTheNumberedFileInTheFolderArgument)
{
    temp_folder folder;
    const auto result =
        run_tool("tabulix", {"7", stand_in_path("record_start"), folder / "prot.txt", folder.path()}, folder.path());
    EXPECT_EQ(result.exit_code, 0);
    const auto starts = starts_recorded(folder);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{folder / "prot.txt", folder / "0007.txt"}));
}

TEST(Launcher, CommandInterpreterRunsAProgramWithoutArguments)
{
    temp_folder folder;
    const std::string job = folder / "job.bat";
    if (platform::is_windows) {
        write_file(job, "@echo ran>out.txt\r\n");
    } else {
        write_file(job, "#!/bin/sh\necho ran >out.txt\n");
        std::filesystem::permissions(job, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    }
    EXPECT_EQ(run_tool("tabulix", {job}, folder.path()).exit_code, 0);
    EXPECT_EQ(read_file(folder / "out.txt").substr(0, 3), "ran");
}

TEST(Launcher, CommandInterpreterRunsWhatCannotBeStartedAsAProgram)
{
    temp_folder folder;
    // No program of this name exists; the command interpreter knows the command.
    const std::string command = platform::is_windows ? "echo" : "true;echo";
    EXPECT_EQ(run_tool("tabulix", {command, "ran>out.txt"}, folder.path()).exit_code, 0);
    EXPECT_EQ(read_file(folder / "out.txt").substr(0, 3), "ran");
}

// Fake programs in a folder of their own, first in the search path, each
// writing its name and arguments to "ran.txt" in the current folder.
class TerminalMenu : public testing::Test {
protected:
    void SetUp() override
    {
        if (platform::is_windows)
            GTEST_SKIP() << "the Windows dialog has no terminal menu";
        for (const char* name :
             {"wscript", "tallybook_xlsm.exe", "tallybook_xlsm2.exe", "sheetcompare", "plainedit.bat", "fake-editor"}) {
            const std::string path = programs_ / name;
            write_file(path, std::string("#!/bin/sh\necho \"") + name + " $*\" >>ran.txt\n");
            std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        }
        path_ = platform::environment("PATH");
        visual_ = platform::environment("VISUAL");
        lc_all_ = platform::environment("LC_ALL");
        platform::set_environment("LC_ALL", "C");  // the menu's own bytes, whatever the locale
        platform::set_environment("PATH", programs_.path() + ":" + path_);
        platform::set_environment("VISUAL", "fake-editor");
    }
    void TearDown() override
    {
        if (platform::is_windows)
            return;
        platform::set_environment("PATH", path_);
        platform::set_environment("VISUAL", visual_);
        platform::set_environment("LC_ALL", lc_all_);
    }
    std::string ran(const std::string& keys)
    {
        last_ = run_tool("tabulix", {}, folder_.path(), keys);
        EXPECT_EQ(last_.exit_code, 0);
        return read_file(folder_ / "ran.txt");
    }

    temp_folder programs_, folder_;
    std::string path_, visual_, lc_all_;
    test::run_result last_;
};

// Keys: 1 Express Wizard, 2 Extended Wizard, 3 Statistics, 4 Alternate
// Tolerances, 5 HTML-Debug, 6 Excel-Statistics, 7 Settings, 8 Batch-Editor,
// i about, q cancel.
TEST_F(TerminalMenu, ShowsTheControlsAndEndsWithItsInput)
{
    EXPECT_EQ(ran(""), "");
    for (const char* text : {"Express Wizard", "Convert Values into an Excel-Sheet", "Statsitics", "[ ] HTML-Debug",
                             "[ ] Alternate Tolerances", "Batch-Editor", "Abbrechen", "Info \374ber tabulix..."})
        EXPECT_NE(last_.out.find(text), std::string::npos) << text;
    EXPECT_EQ(last_.out.find("tabulix Version 1.0"), std::string::npos);
    EXPECT_EQ(ran("i\nq\n1\n"), "");
    EXPECT_NE(last_.out.find("tabulix Version 1.0"), std::string::npos);
}

TEST_F(TerminalMenu, ButtonsRunTheirCommandsAndCheckBoxesChooseTheVariants)
{
    // The wizards and Excel-Statistics beside the menu run (the wizards
    // end with the input, Excel-Statistics finds no cells to gather), and
    // so does the settings editor; the Batch-Editor finds no batch file.
    EXPECT_EQ(ran("1\n5\n2\n5\n2\n6\n7\n8\n"), "fake-editor tabulix.ini\n");
    EXPECT_NE(last_.out.find("[x] HTML-Debug"), std::string::npos);
    EXPECT_EQ(last_.out.find("does not have"), std::string::npos) << last_.out;
    for (const char* text : {"Express Wizard: Convert Values into an Excel-Sheet",
                             "Extended Wizard: Create Script and collect multiple Sources", "No batch files"})
        EXPECT_NE(last_.out.find(text), std::string::npos) << text;
    EXPECT_EQ(last_.err.find("sheetcompare: no cells to gather: name them in " + folder_.path() + "sheetcompare.ini"),
              0u)
        << last_.err;
}

// A command that cannot be started is named in one line on standard error:
// here the statistics program, which is neither beside the menu nor on the
// search path; the menu then waits for Enter and closes.
TEST_F(TerminalMenu, CommandThatCannotStartIsReported)
{
    const std::string menu = programs_ / "tabulix";
    std::filesystem::copy_file(test::tool_path("tabulix"), menu);
    platform::set_environment("PATH", programs_.path());
    platform::process_request start;
    start.arguments = {menu};
    start.working_folder = folder_.path();
    start.stdin_file = folder_ / "keys";
    start.stdout_file = programs_ / "out";
    start.stderr_file = programs_ / "err";
    write_file(folder_ / "keys", "3\n\n");
    EXPECT_EQ(test::start_and_wait(start), 0);
    EXPECT_EQ(read_file(programs_ / "err"), "tabulix: cannot start tallybook_xlsm\n");
    EXPECT_NE(read_file(programs_ / "out").find("Press Enter to close the menu."), std::string::npos);
}

TEST_F(TerminalMenu, StatisticsEndsTheProgram)
{
    // The statistics program beside the menu comes first, before the search
    // path: its tables appear, the fake in the search path does not run.
    write_file(folder_ / "p.txt",
               "   1 Kreis" + std::string(66, ' ') +
                   "Bohrung 1 \r\n"
                   "   1 X        25.000                  0.050           -0.050         25.012           0.012\r\n");
    EXPECT_EQ(ran("5\n3\n1\n"), "");
    EXPECT_EQ(folder_.files(), (std::vector<std::string>{"p.txt", "tallybook.csv", "tallybook.htm", "tallybook.xls",
                                                         "tallybook_values.htm"}));
    std::filesystem::remove(folder_ / "tallybook.csv");
    EXPECT_EQ(ran("4\n3\n1\n"), "");
    EXPECT_TRUE(test::exists(folder_ / "tallybook.csv"));
}

TEST(WindowsDialog, ShowsWithoutACommandAndClosesWhenAsked)
{
    if (!platform::is_windows)
        GTEST_SKIP() << "the terminal menu is tested above";
    // The dialog closes itself after a moment in this mode.
    platform::set_environment("TABULIX_DIALOG_CLOSE_MS", "300");
    temp_folder folder;
    EXPECT_EQ(run_tool("tabulix", {}, folder.path()).exit_code, 0);
    platform::set_environment("TABULIX_DIALOG_CLOSE_MS", "");
}

}  // namespace
}  // namespace tabulix::gui

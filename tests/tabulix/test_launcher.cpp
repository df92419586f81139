#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tabulix/launcher.h"
#include "platform/system.h"

namespace tabulix::gui {
namespace {

// Paths in the cases are written with backslashes; they stand for the
// platform's separator.
std::string native(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = platform::path_separator;
    return text;
}

TEST(RewriteNumberedCommand, RewritesTheFileArgumentsOfANumberedCommand)
{
    struct {
        const char* command;
        int number;
        const char* result;
    } const cases[] = {
        // No number: the command stays.
        {"notepad.exe readme.txt", 0, "notepad.exe readme.txt"},
        {"job.bat", 0, "job.bat"},
        {"12", 0, "12"},  // a number with nothing behind it is the program
        {"1a conv.exe x", 0, "1a conv.exe x"},
        {"0 conv.exe a.txt", 0, "conv.exe a.txt"},  // a leading 0 is only removed
        {"5 prog", 5, "prog"},                      // nothing after the program
        // An extension first: the numbered file in the folder of the next argument is the program.
        {"12 .bat \"C:\\Jobs\\run list.txt\" -x", 12, "C:\\Jobs\\0012.bat -x"},
        {"12345 .bat C:\\x\\y.txt", 12345, "C:\\x\\12345.bat "},
        {"8 .cmd \"C:\\My Jobs\\\" a b", 8, "\"C:\\My Jobs\\0008.cmd\" a b"},
        // A folder, then a file or bare extension: the folder receives the numbered file.
        {"7 conv.exe C:\\data\\ .htm", 7, "conv.exe C:\\data\\0007.htm "},
        {"7 conv.exe C:\\data\\ out.htm", 7, "conv.exe C:\\data\\0007.htm out.htm "},
        {"7 conv.exe C:\\data\\ C:\\tmp\\out.htm -q x", 7, "conv.exe C:\\data\\0007.htm C:\\tmp\\out.htm -q x"},
        {"7 conv.exe C:\\out .txt", 7, "conv.exe C:\\0007.txt "},         // C:\out is the file out in C:\.
        {"7 conv.exe C:\\a.b\\ .txt", 7, "conv.exe C:\\a.b\\0007.txt "},  // extensions of file names only
        {"4 \"C:\\My Tools\\conv.exe\" C:\\d\\ C:\\e\\.txt -v", 4, "\"C:\\My Tools\\conv.exe\" C:\\d\\0004.txt -v"},
        // A file, then a folder: the folder receives a numbered file with the file's extension.
        {"7 conv.exe C:\\in\\prot.txt C:\\out\\", 7, "conv.exe C:\\in\\prot.txt C:\\out\\0007.txt "},
        {"3 conv.exe a.csv \"C:\\My Data\\x\"", 3, "conv.exe a.csv \"C:\\My Data\\0003.csv\" "},
        {"0012 conv.exe a.csv C:\\out\\ -f", 12, "conv.exe a.csv C:\\out\\0012.csv -f"},
        // An argument without any folder lies in the current folder, where its
        // numbered file goes; a leading separator names the root.
        {"7 conv.exe out .txt", 7, "conv.exe 0007.txt "},
        {"7 conv.exe a.txt", 7, "conv.exe a.txt 0007.txt "},
        {"7 conv.exe \\out .txt", 7, "conv.exe \\0007.txt "},
        {"9 .bat list.txt", 9, "0009.bat "},
        // Both or neither with an extension: nothing is left to run.
        {"7 conv.exe a.txt b.txt", 7, ""},
        {"7 conv.exe C:\\a\\ C:\\b\\", 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::string command = native(c.command);
        EXPECT_EQ(rewrite_numbered_command(command), c.number);
        EXPECT_EQ(command, native(c.result));
    }
}

TEST(PlanLaunch, StartsTheProgramWithItsOwnNameBeforeItsArguments)
{
    const auto plan = plan_launch(native("\"C:\\My Tools\\conv.exe\" a  \"b c\""));
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->start_program_first);
    EXPECT_EQ(plan->program, native("C:\\My Tools\\conv.exe"));
    EXPECT_EQ(plan->command_line, native("\"C:\\My Tools\\conv.exe\" a  \"b c\""));
    EXPECT_EQ(plan->arguments, (std::vector<std::string>{native("C:\\My Tools\\conv.exe"), "a", "b c"}));
    EXPECT_EQ(plan->interpreter_text, native("\"C:\\My Tools\\conv.exe\" a  \"b c\""));

    // A rewritten command keeps its trailing blank on the command line only.
    const auto numbered = plan_launch("conv.exe in.txt 0007.txt ");
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->command_line, "conv.exe in.txt 0007.txt ");
    EXPECT_EQ(numbered->arguments, (std::vector<std::string>{"conv.exe", "in.txt", "0007.txt"}));
}

TEST(PlanLaunch, ProgramAloneGoesToTheCommandInterpreterAndNothingShowsTheDialog)
{
    const auto plan = plan_launch("job.bat");
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->start_program_first);
    EXPECT_EQ(plan->interpreter_text, "job.bat");

    EXPECT_FALSE(plan_launch(""));
    EXPECT_FALSE(plan_launch("   "));
    EXPECT_FALSE(plan_launch("\t"));
}

}  // namespace
}  // namespace tabulix::gui

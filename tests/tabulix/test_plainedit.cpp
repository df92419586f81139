// plainedit.bat, the dialog's Batch-Editor, run by the command interpreter:
// its list of the folder's batch files and the editor started on the chosen
// one (here record_start in place of Notepad).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::read_file;
using test::temp_folder;
using test::write_file;

// The batch file as the programs' folder holds it.
std::string shipped_plainedit()
{
    const std::string program = test::tool_path("tabulix");
    return read_file(program.substr(0, program.find_last_of("/\\") + 1) + "plainedit.bat");
}

// Runs "BATCH /list" in `folder` with one answer; returns what it showed.
std::string list_and_answer(const temp_folder& folder, const std::string& answer,
                            const std::string& batch = "plainedit.bat")
{
    write_file(folder / "answer.txt", answer + "\r\n");
    platform::process_request request;
    request.arguments = {"cmd", "/c", batch, "/list"};
    request.working_folder = folder.path();
    request.stdin_file = folder / "answer.txt";
    request.stdout_file = folder / "shown.txt";
    request.stderr_file = folder / "errors.txt";
    EXPECT_EQ(test::start_and_wait(request), 0);
    return read_file(folder / "shown.txt");
}

TEST(PlainEdit, ListsTheBatchFilesAndOpensTheChosenOne)
{
    if (!platform::is_windows)
        GTEST_SKIP() << "plainedit.bat is the Windows Batch-Editor (the Linux menu lists files itself)";
    const std::string editor = test::stand_in_path("record_start");
    platform::set_environment("TABULIX_EDITOR", editor);
    struct {
        const char* answer;
        const char* shown;   // a line the window shows
        const char* edited;  // the file the editor was given; "" when none ran
    } const cases[] = {
        {"2", "  2  job one.bat\r\n", "job one.bat"},
        {"4", "  4  tabulix_run.cmd\r\n", "tabulix_run.cmd"},
        {"5", "No file 5.\r\n", ""},
        {"0", "No file 0.\r\n", ""},
        {"x", "No file x.\r\n", ""},
        {"", "Number of the file to edit (Enter: none): ", ""},
        {"1 & echo INJECTED", "No file 1 & echo INJECTED.\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        temp_folder folder;
        write_file(folder / "plainedit.bat", shipped_plainedit());
        for (const char* name : {"job one.bat", "tabulix_run.cmd", "notes.txt", "a.bat"})
            write_file(folder / name, "@echo off\r\n");
        const std::string shown = list_and_answer(folder, c.answer);
        EXPECT_NE(shown.find("  1  a.bat\r\n  2  job one.bat\r\n  3  plainedit.bat\r\n  4  tabulix_run.cmd\r\n"),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(shown.find("INJECTED\r\n"), std::string::npos) << shown;
        const std::string record = read_file(folder / "record.txt");
        // record_start's last lines: its argument, then "--".
        std::string last_lines = "\n";
        last_lines += c.edited;
        last_lines += "\n--\n";
        if (*c.edited)
            EXPECT_NE(record.find(last_lines), std::string::npos) << record;
        else
            EXPECT_EQ(record, "");
    }

    // A folder without batch files (plainedit.bat started from elsewhere).
    temp_folder empty, programs;
    write_file(programs / "plainedit.bat", shipped_plainedit());
    write_file(empty / "notes.txt", "");
    EXPECT_NE(list_and_answer(empty, "", programs / "plainedit.bat").find("No batch files (*.bat, *.cmd) in "),
              std::string::npos);
    EXPECT_EQ(read_file(empty / "record.txt"), "");
    platform::set_environment("TABULIX_EDITOR", "");
}

}  // namespace
}  // namespace tabulix

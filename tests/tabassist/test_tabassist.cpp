// The wizards in their scripted mode: answers on standard input, the
// questions and what they say on standard output, the files they make
// compared whole (the generated collect script too, which runs once).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"
#include "tabassist/collect_script.h"

namespace tabulix {
namespace {

const std::string expected_dir = std::string(TABULIX_SOURCE_DIR) + "/tests/tabassist/expected/";

using test::crlf;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

const std::string examples = TABULIX_EXAMPLES_DIR;
const char sep = platform::path_separator;

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The scripted mode, the wizards' settings folder and the program that opens
// files, for each test.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name :
             {"XDG_CONFIG_HOME", "APPDATA", "TABULIX_OPEN_WITH", "TABULIX_SCRIPT_HOST", "TABULIX_ASSIST_DIALOG"})
            saved_.emplace_back(name, platform::environment(name));
        platform::set_environment("TABULIX_ASSIST_DIALOG", "prompt");  // the scripted mode on Windows too
        platform::set_environment(platform::is_windows ? "APPDATA" : "XDG_CONFIG_HOME", settings.path());
        platform::set_environment("TABULIX_OPEN_WITH", test::stand_in_path("record_start"));
        // Windows: the script host lists the sheets and writes the workbooks.
        if (platform::is_windows)
            platform::set_environment("TABULIX_SCRIPT_HOST", test::stand_in_path("excel_stand_in"));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_)
            platform::set_environment(name, value);
    }
    // What the user read: the run's output with the work folder called WORK/.
    std::string shown(const test::run_result& r) const
    {
        return replaced(replaced(r.out, "\r\n", "\n"), work.path(), "WORK/");
    }
    // The files opened for the user, in order.
    std::vector<std::string> opened() const
    {
        std::vector<std::string> files;
        const std::string record = read_file(work / "record.txt");
        for (std::size_t at = 0, end; (end = record.find("\n--\n", at)) != std::string::npos; at = end + 4)
            files.push_back(
                replaced(record.substr(record.rfind('\n', end - 1) + 1, end - record.rfind('\n', end - 1) - 1),
                         work.path(), "WORK/"));
        return files;
    }

    temp_folder settings, work;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Wizard, ExpressWizardConvertsIntoANewWorkbookOrASheet)
{
    write_file(work / "protocol.txt", read_file(examples + "protocol.txt"));
    write_file(work / "template.xlsx", read_file(examples + "template.xlsx"));
    struct {
        const char* what;
        const char* debug;
        std::string answers;
        std::vector<std::string> files;  // the work folder's files afterwards
        std::vector<std::string> opened;
    } const cases[] = {
        {"new workbook",
         "0",
         "missing.txt\nprotocol.txt\n1\n\n",
         {"0001.txt", "0001.xls", "protocol.txt", "qv2xls.xls", "template.xlsx"},
         {"WORK/qv2xls.xls"}},
        {"sheet of a workbook, with tabread's table",
         "1",
         "protocol.txt\n2\ntemplate.xlsx\nx\n2\n19\n",
         {"0001.txt", "0001.xls", "protocol.txt", "qv2excel.xls", "tabread.htm", "template.xlsx"},
         {"WORK/tabread.htm", "WORK/qv2excel.xls"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& name : work.files())
            if (name != "protocol.txt" && name != "template.xlsx")
                platform::remove_file(work / name);
        const auto r = run_tool("tabassist", {"sheet", c.debug}, work.path(), c.answers);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(opened(), c.opened);
        platform::remove_file(work / "record.txt");
        EXPECT_EQ(work.files(), c.files);
    }
    // The last run as the user saw it: the answers of the one before proposed.
    const auto r = run_tool("tabassist", {"sheet", "0"}, work.path(), "protocol.txt\n2\ntemplate.xlsx\nx\n2\n19\n");
    EXPECT_EQ(shown(r),
              "Express Wizard: Convert Values into an Excel-Sheet\n"
              "Protocol [WORK/protocol.txt]: Into:\n"
              "  1  a new workbook\n"
              "  2  a sheet of an existing workbook\n"
              "Number [2]: Workbook [WORK/template.xlsx]: Sheet:\n"
              "  1  Messwerte\n"
              "  2  Auswertung\n"
              "Number [2]: No choice x.\n"
              "Sheet:\n"
              "  1  Messwerte\n"
              "  2  Auswertung\n"
              "Number [2]: Header lines [21]: The workbook: WORK/qv2excel.xls\n"
              "The copies: WORK/0001.txt, WORK/0001.xls\n");
}

TEST_F(Wizard, ExpressWizardProposesTheLastAnswersAndEndsWithTheInput)
{
    write_file(work / "protocol.txt", read_file(examples + "protocol.txt"));
    write_file(work / "template.xlsx", read_file(examples + "template.xlsx"));
    ASSERT_EQ(run_tool("tabassist", {"sheet", "0"}, work.path(), "protocol.txt\n2\ntemplate.xlsx\n2\n\n").exit_code, 0);
    platform::remove_file(work / "qv2excel.xls");
    // Every answer empty: the last ones, the second sheet among them.
    const auto r = run_tool("tabassist", {"sheet", "0"}, work.path(), "\n\n\n\n\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(shown(r).find("Sheet:\n  1  Messwerte\n  2  Auswertung\nNumber [2]: "), std::string::npos) << r.out;
    EXPECT_TRUE(test::exists(work / "qv2excel.xls"));
    // The input ends before the last answer: nothing is converted.
    platform::remove_file(work / "qv2excel.xls");
    EXPECT_EQ(run_tool("tabassist", {"sheet", "0"}, work.path(), "\n\n\n\n").exit_code, 0);
    EXPECT_FALSE(test::exists(work / "qv2excel.xls"));
}

// On Windows the wizards ask on dialog pages unless the scripted mode is
// asked for; where no window can be shown (Wine without a display) that is
// one line and exit code 1, never the terminal's questions or a conversion.
TEST_F(Wizard, AsksOnDialogPagesOnWindows)
{
    if (!platform::is_windows || !platform::environment("DISPLAY").empty())
        GTEST_SKIP() << "dialog pages are shown on Windows, and this runs without a display only";
    write_file(work / "protocol.txt", read_file(examples + "protocol.txt"));
    platform::set_environment("TABULIX_ASSIST_DIALOG", "");
    const auto r = run_tool("tabassist", {"sheet", "0"}, work.path(), "protocol.txt\n1\n\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, test::console("tabassist: the wizard's dialog cannot be shown "
                                   "(TABULIX_ASSIST_DIALOG=prompt asks in the console)\n"));
    EXPECT_EQ(work.files(), std::vector<std::string>{"protocol.txt"});
}

// Three protocols of one measuring program in two source folders, two of
// them with the same name, one with characters the command interpreter
// would read as commands ('&', '^').
class ExtendedWizard : public Wizard {
protected:
    void SetUp() override
    {
        Wizard::SetUp();
        std::filesystem::create_directories(work / "a");
        std::filesystem::create_directories(work / "b");
        write_file(work / "a" + sep + "p1.txt", read_file(examples + "series/ld4711_001.txt"));
        write_file(work / "a" + sep + "p2&x^y.txt", read_file(examples + "series/ld4711_002.txt"));
        write_file(work / "a" + sep + "notes.doc", "not a protocol");
        write_file(work / "b" + sep + "p1.txt", read_file(examples + "series/ld4711_003.txt"));
    }
    // The script with the folders it names called BIN/, WORK/.
    std::string script(const std::string& name) const
    {
        const std::string text =
            replaced(read_file(work / "out" + sep + name), test::suite_folder(), std::string("BIN") + sep);
        return replaced(text, work.path(), std::string("WORK") + sep);
    }
    static std::vector<std::string> files_of(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ExtendedWizard, WritesTheScriptRunsItOnceAndItSkipsWhatItConvertedBefore)
{
    const std::string name = std::string("collect") + platform::batch_script_extension;
    // A pattern that could change the script and a target that is a source are asked again.
    const auto r = run_tool("tabassist", {"multi", "1"}, work.path(), "a;b\n*.txt;rm\n\na\nout\n1\n\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(replaced(shown(r), "\\", "/"),
              "Extended Wizard: Create Script and collect multiple Sources\n"
              "Source folders, separated by ';': File pattern [*.txt]: A pattern holds letters, digits, "
              "'.', '_', '-', '*' and '?': *.txt;rm.\n"
              "File pattern [*.txt]: Target folder: The target folder must not be a source folder.\n"
              "Target folder: Output:\n"
              "  1  semicolon table (tabcsv)\n"
              "  2  XML (tabxml)\n"
              "  3  workbook, into a sheet of a template (tabxlsadd)\n"
              "  4  AQDEF (tabdfq)\n"
              "  5  QIF (tabqif)\n"
              "Number [1]: Header lines [21]: The script: WORK/out/" +
                  name +
                  " (run it again at any time). Its first run:\n"
                  "3 protocols converted, 0 converted before, 0 failed.\n"
                  "Statistics: WORK/out/tallybook.htm\n");
    EXPECT_EQ(script(name),
              read_file(expected_dir + "collect_table_debug" + platform::batch_script_extension));
    std::vector<std::string> made = {"1_p1.csv",     "1_p1.htm",      "1_p1.txt",     "1_p2&x^y.csv", "1_p2&x^y.htm",
                                     "1_p2&x^y.txt", "2_p1.csv",      "2_p1.htm",     "2_p1.txt",     "collect.ini",
                                     name,           "tallybook.csv", "tallybook.htm"};
    std::sort(made.begin(), made.end());
    EXPECT_EQ(files_of(work / "out"), made);
    // The copies keep their protocols' bytes; the tables are tabcsv's.
    EXPECT_EQ(read_file(work / "out" + sep + "2_p1.txt"), read_file(examples + "series/ld4711_003.txt"));
    EXPECT_EQ(read_file(work / "out" + sep + "1_p2&x^y.csv").substr(0, 14), "Messprotokoll ");
    EXPECT_NE(read_file(work / "out" + sep + "tallybook.csv").find(";3;"), std::string::npos);

    // Run again: every protocol was converted before. Then with one protocol
    // changed: only that one is converted (Wine's fc compares no bytes, so
    // under Wine this part is left to Linux).
    const auto rerun = [&](const std::string& summary) {
        platform::process_request request;
        if (platform::is_windows)
            request.arguments = {"cmd", "/c", work / "out" + sep + name};
        else
            request.arguments = {"/bin/sh", work / "out" + sep + name};
        request.stdout_file = work / "summary.txt";
        EXPECT_EQ(test::start_and_wait(request), 0);
        EXPECT_EQ(read_file(work / "summary.txt"),
                  test::console(summary + "\nStatistics: " + work.path() + "out" + sep + "tallybook.htm\n"));
        EXPECT_EQ(files_of(work / "out"), made);
    };
    rerun("0 protocols converted, 3 converted before, 0 failed.");
    if (platform::is_windows)
        return;
    write_file(work / "b" + sep + "p1.txt", read_file(examples + "series/ld4711_004.txt"));
    rerun("1 protocols converted, 2 converted before, 0 failed.");
    EXPECT_EQ(read_file(work / "out" + sep + "2_p1.txt"), read_file(examples + "series/ld4711_004.txt"));
}

// The dialog's starters (Windows Script Host) start tabassist beside them
// with the wizard and the HTML-Debug flag: here record_start in its place.
TEST(AssistScripts, StartTabassistBesideThemAndWait)
{
    if (!platform::is_windows)
        GTEST_SKIP() << "the Linux menu starts tabassist itself";
    const std::string bin = test::suite_folder();
    struct {
        std::vector<std::string> command;
        const char* recorded;
    } const cases[] = {
        {{"wscript", "assist_sheet.vbs", "0"}, "sheet\n0\n--\n"},
        {{"wscript", "assist_sheet.vbs", "1"}, "sheet\n1\n--\n"},
        {{"cscript", "//nologo", "assist_multi.vbs", "1"}, "multi\n1\n--\n"},
        {{"wscript", "assist_multi.vbs"}, "multi\n0\n--\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[1] + (c.command.size() > 2 ? " " + c.command.back() : ""));
        temp_folder folder;
        for (const char* script : {"assist_sheet.vbs", "assist_multi.vbs"})
            write_file(folder / script, read_file(bin + script));
        write_file(folder / "tabassist.exe", read_file(test::stand_in_path("record_start")));
        platform::process_request request;
        request.arguments = c.command;
        request.working_folder = folder.path();
        request.stdout_file = folder / "out.txt";
        request.stderr_file = folder / "err.txt";
        EXPECT_EQ(test::start_and_wait(request), 0);
        const std::string record = read_file(folder / "record.txt");
        EXPECT_EQ(record.substr(record.find('\n') + 1), c.recorded) << record;
    }
}

// The scripts as the wizard writes them for each output, whole.
TEST(CollectScript, EachOutputAndPlatformForm)
{
    tabassist::collect_job job;
    job.sources = {"/data/KMG 1/", "/data/o'brien/"};
    job.pattern = "LD*.txt";
    job.target = "/data/sammel/";
    job.program_folder = "/opt/tabulix/bin/";
    job.header_lines = 21;
    job.tabread_settings = "tabulix.ini";
    struct {
        const char* expected;
        tabassist::collect_output output;
        bool debug, shell;
    } const cases[] = {
        {"collect_xml.sh", tabassist::collect_output::xml, false, true},
        {"collect_workbook.sh", tabassist::collect_output::workbook, true, true},
        {"collect_qif.bat", tabassist::collect_output::qif, true, false},
        {"collect_workbook.bat", tabassist::collect_output::workbook, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        job.output = c.output;
        job.debug = c.debug;
        job.shell = c.shell;
        job.template_workbook = c.shell ? "/data/vorlage 100%.xlsx" : "C:\\Vorlagen\\vorlage 100%.xlsx";
        job.sheet = "Messwerte";
        if (!c.shell) {
            job.sources = {"C:\\KMG 1\\", "D:\\Daten\\"};
            job.target = "C:\\Sammel\\";
            job.program_folder = "C:\\Programme\\tabulix\\";
        }
        EXPECT_EQ(tabassist::collect_script(job), read_file(expected_dir + c.expected));
    }
}

TEST(CollectScript, PatternsThatCannotChangeTheScript)
{
    for (const char* pattern : {"*.txt", "LD4711_??.prt", "a-b_c.*"})
        EXPECT_TRUE(tabassist::is_safe_pattern(pattern)) << pattern;
    for (const char* pattern : {"", "*.txt;rm -rf x", "$(id)", "a b", "x`y`", "*.txt\"", "%PATH%", "a&b", "../x"})
        EXPECT_FALSE(tabassist::is_safe_pattern(pattern)) << pattern;
}

}  // namespace
}  // namespace tabulix

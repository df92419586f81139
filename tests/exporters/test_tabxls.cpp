// End-to-end tests of tabxlsnew and tabxlsadd. A stand-in script host
// (script_capture, named by TABULIX_SCRIPT_HOST) keeps the generated script,
// which is compared whole; on Linux the suite's workbook host also runs and
// its workbooks are read back with openpyxl.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"
#include "xlhost/workbook_reader.h"

namespace tabulix {
namespace {

using test::console;
using test::crlf;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

using names = std::vector<std::string>;

// Ten characters and 66 blanks put the element text at column 77. The text holds double quotes,
// which have to be doubled inside the script's string literals, and a character outside ASCII.
const std::string element_line = "   5 Kreis" + std::string(66, ' ') + "Ma\xDF \"1\"\n";
// The protocol's values run nominal, upper tolerance, lower tolerance, actual, deviation, excess;
// cells 3 to 8 of the script run nominal, actual, upper, lower, deviation, excess. Here 25.012 is
// 0.012 above 25 and within 0.05, so the excess is 0.
const std::string measurement_1 =
    "   1 X        25.000                  0.050           -0.050         25.012           0.012                0.000\n";
// The place of the measurement number is blank, so the line gets number 0 when unnumbered rows are
// asked for and is left out otherwise. It also has no sixth value, and cell 8 is then 0.
const std::string unnumbered =
    "     Rund      0.000                  0.010            0.000          0.004           0.004\n";
// 40.063 is 0.063 above 40, which is 0.013 more than the upper tolerance of 0.05. This is the row
// that puts a value other than 0 into cell 8.
const std::string measurement_2 =
    "   2 Y        40.000                  0.050           -0.050         40.063           0.063                0.013\n";

// Two header lines (one with double quotes, one empty), an element line and
// three measurement lines, one of them unnumbered; the protocol number is 0001.
const std::string protocol_text =
    crlf("Teil \"A\" \xD8 20\n\n" + element_line + measurement_1 + unnumbered + measurement_2 + "Ende\n");

// The sheet lines of the script: header lines in column 1, then a row of
// thirteen cells per measurement line (the element text quoted), for two
// header lines with the unnumbered row, for none, and for all (21).
const std::string two_headers_all_rows =
    "objXlSheet.Cells(1, 1).Value = \"Teil \"\"A\"\" \330 20\"\n"
    "objXlSheet.Cells(2, 1).Value = \"\"\n"
    "objXlSheet.Cells(3, 1).Value = 5\n"
    "objXlSheet.Cells(3, 2).Value = 1\n"
    "objXlSheet.Cells(3, 3).Value = 25\n"
    "objXlSheet.Cells(3, 4).Value = 25.012\n"
    "objXlSheet.Cells(3, 5).Value = 0.05\n"
    "objXlSheet.Cells(3, 6).Value = -0.05\n"
    "objXlSheet.Cells(3, 7).Value = 0.012\n"
    "objXlSheet.Cells(3, 8).Value = 0\n"
    "objXlSheet.Cells(3, 9).Value = 0\n"
    "objXlSheet.Cells(3,10).Value = 0\n"
    "objXlSheet.Cells(3,11).Value = 0\n"
    "objXlSheet.Cells(3,12).Value = 0\n"
    "objXlSheet.Cells(3,13).Value = \"Ma\xDF \"\"1\"\"\"\n"
    "objXlSheet.Cells(4, 1).Value = 5\n"
    "objXlSheet.Cells(4, 2).Value = 0\n"
    "objXlSheet.Cells(4, 3).Value = 0\n"
    "objXlSheet.Cells(4, 4).Value = 0.004\n"
    "objXlSheet.Cells(4, 5).Value = 0.01\n"
    "objXlSheet.Cells(4, 6).Value = 0\n"
    "objXlSheet.Cells(4, 7).Value = 0.004\n"
    "objXlSheet.Cells(4, 8).Value = 0\n"
    "objXlSheet.Cells(4, 9).Value = 0\n"
    "objXlSheet.Cells(4,10).Value = 0\n"
    "objXlSheet.Cells(4,11).Value = 0\n"
    "objXlSheet.Cells(4,12).Value = 0\n"
    "objXlSheet.Cells(4,13).Value = \"Ma\xDF \"\"1\"\"\"\n"
    "objXlSheet.Cells(5, 1).Value = 5\n"
    "objXlSheet.Cells(5, 2).Value = 2\n"
    "objXlSheet.Cells(5, 3).Value = 40\n"
    "objXlSheet.Cells(5, 4).Value = 40.063\n"
    "objXlSheet.Cells(5, 5).Value = 0.05\n"
    "objXlSheet.Cells(5, 6).Value = -0.05\n"
    "objXlSheet.Cells(5, 7).Value = 0.063\n"
    "objXlSheet.Cells(5, 8).Value = 0.013\n"
    "objXlSheet.Cells(5, 9).Value = 0\n"
    "objXlSheet.Cells(5,10).Value = 0\n"
    "objXlSheet.Cells(5,11).Value = 0\n"
    "objXlSheet.Cells(5,12).Value = 0\n"
    "objXlSheet.Cells(5,13).Value = \"Ma\xDF \"\"1\"\"\"\n";
// With a count of 0 no text line is written, so measurement 1 starts in sheet row 1. The skipped
// unnumbered line uses up no row, and measurement 2 follows in row 2. Column numbers take two
// places, as in Cells(1, 9) and Cells(1,10); the script is compared byte for byte, so that blank
// counts.
const std::string no_headers_numbered_rows =
    "objXlSheet.Cells(1, 1).Value = 5\n"
    "objXlSheet.Cells(1, 2).Value = 1\n"
    "objXlSheet.Cells(1, 3).Value = 25\n"
    "objXlSheet.Cells(1, 4).Value = 25.012\n"
    "objXlSheet.Cells(1, 5).Value = 0.05\n"
    "objXlSheet.Cells(1, 6).Value = -0.05\n"
    "objXlSheet.Cells(1, 7).Value = 0.012\n"
    "objXlSheet.Cells(1, 8).Value = 0\n"
    "objXlSheet.Cells(1, 9).Value = 0\n"
    "objXlSheet.Cells(1,10).Value = 0\n"
    "objXlSheet.Cells(1,11).Value = 0\n"
    "objXlSheet.Cells(1,12).Value = 0\n"
    "objXlSheet.Cells(1,13).Value = \"Ma\xDF \"\"1\"\"\"\n"
    "objXlSheet.Cells(2, 1).Value = 5\n"
    "objXlSheet.Cells(2, 2).Value = 2\n"
    "objXlSheet.Cells(2, 3).Value = 40\n"
    "objXlSheet.Cells(2, 4).Value = 40.063\n"
    "objXlSheet.Cells(2, 5).Value = 0.05\n"
    "objXlSheet.Cells(2, 6).Value = -0.05\n"
    "objXlSheet.Cells(2, 7).Value = 0.063\n"
    "objXlSheet.Cells(2, 8).Value = 0.013\n"
    "objXlSheet.Cells(2, 9).Value = 0\n"
    "objXlSheet.Cells(2,10).Value = 0\n"
    "objXlSheet.Cells(2,11).Value = 0\n"
    "objXlSheet.Cells(2,12).Value = 0\n"
    "objXlSheet.Cells(2,13).Value = \"Ma\xDF \"\"1\"\"\"\n";
const std::string all_headers_numbered_rows =
    "objXlSheet.Cells(1, 1).Value = \"Teil \"\"A\"\" \330 20\"\n"
    "objXlSheet.Cells(2, 1).Value = \"\"\n"
    "objXlSheet.Cells(3, 1).Value = 5\n"
    "objXlSheet.Cells(3, 2).Value = 1\n"
    "objXlSheet.Cells(3, 3).Value = 25\n"
    "objXlSheet.Cells(3, 4).Value = 25.012\n"
    "objXlSheet.Cells(3, 5).Value = 0.05\n"
    "objXlSheet.Cells(3, 6).Value = -0.05\n"
    "objXlSheet.Cells(3, 7).Value = 0.012\n"
    "objXlSheet.Cells(3, 8).Value = 0\n"
    "objXlSheet.Cells(3, 9).Value = 0\n"
    "objXlSheet.Cells(3,10).Value = 0\n"
    "objXlSheet.Cells(3,11).Value = 0\n"
    "objXlSheet.Cells(3,12).Value = 0\n"
    "objXlSheet.Cells(3,13).Value = \"Ma\xDF \"\"1\"\"\"\n"
    "objXlSheet.Cells(4, 1).Value = 5\n"
    "objXlSheet.Cells(4, 2).Value = 2\n"
    "objXlSheet.Cells(4, 3).Value = 40\n"
    "objXlSheet.Cells(4, 4).Value = 40.063\n"
    "objXlSheet.Cells(4, 5).Value = 0.05\n"
    "objXlSheet.Cells(4, 6).Value = -0.05\n"
    "objXlSheet.Cells(4, 7).Value = 0.063\n"
    "objXlSheet.Cells(4, 8).Value = 0.013\n"
    "objXlSheet.Cells(4, 9).Value = 0\n"
    "objXlSheet.Cells(4,10).Value = 0\n"
    "objXlSheet.Cells(4,11).Value = 0\n"
    "objXlSheet.Cells(4,12).Value = 0\n"
    "objXlSheet.Cells(4,13).Value = \"Ma\xDF \"\"1\"\"\"\n"
    "objXlSheet.Cells(5, 1).Value = \"Ende\"\n";

// Both scripts begin with these lines. VBScript ignores case in names, so objXLApp and objXlApp
// are one variable; the mixed spelling and uneven blanks are part of the expected bytes and must
// not be tidied. script_capture finds the workbook by the line that starts with Outputfile=". The
// path is put in as given, with no doubling of quotes.
std::string script_start(const std::string& workbook)
{
    return "Option Explicit\n"
           "DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook\n"
           "Dim Outputfile\n"
           "Outputfile=\"" +
           workbook +
           "\"\n"
           "Set objXLApp = WScript.CreateObject (\"Excel.Application\")\n";
}

std::string new_workbook_script(const std::string& folder, const std::string& sheet_lines)
{
    return crlf(script_start(folder + "qv2xls.xls") +
                "Set objXlWorkbook = objXlApp.Workbooks.add\n"
                "Set objXlSheet = objXlWorkbook.Sheets(1)\n"
                "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook\n" +
                sheet_lines +
                "objXlSheet.Cells(1, 1).Select\n"
                "objXlActiveWorkbook.SaveAs(Outputfile)\n"
                "objXlWorkbook.Close\n"
                "objXlApp.Quit\n"
                "WScript.Quit\n");
}

// Expected script of tabxlsadd, which opens the copy qv2excel.xls and stores it with Save. As
// there is no SaveAs, script_capture writes no workbook and the copy keeps the template's bytes.
// quoted_sheet is placed between double quotes as it stands, so the caller passes it with its own
// quotes already doubled.
std::string template_script(const std::string& folder, const std::string& quoted_sheet, const std::string& sheet_lines)
{
    return crlf(script_start(folder + "qv2excel.xls") +
                "Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)\n"
                "Set objXlSheet = objXlWorkbook.Sheets(\"" +
                quoted_sheet +
                "\")\n"
                "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook\n" +
                sheet_lines +
                "objXlActiveWorkbook.Save\n"
                "objXlWorkbook.Close\n"
                "objXlApp.Quit\n"
                "WScript.Quit\n");
}

// Expected on standard output together with exit code 0: a wrong number of arguments prints the
// help and does not count as a failure.
const std::string usage_text =
    "Parameterformat: [Excel-Quellfile] [Arbeitsblattname] [Arbeitsberzeichnis der Messung mit abschliessendem \\] "
    "[Datei der Messung] [Headerlines] [Zusatz Daten ? (>0)]\n"
    "Alle 6 Parameter sind erforderlich !\n";

// Every test here runs with the stand-in script host, or with the default
// host when it unsets TABULIX_SCRIPT_HOST itself.
class Tabxls : public ::testing::Test {
protected:
    // The tool finds the host through its environment, so the variable has to be set before
    // run_tool() is called.
    void SetUp() override { platform::set_environment("TABULIX_SCRIPT_HOST", test::stand_in_path("script_capture")); }
    void TearDown() override { platform::set_environment("TABULIX_SCRIPT_HOST", ""); }

    temp_folder folder;
    // Holds the template apart from the protocol, so the listings of the two folders show where a
    // file was written.
    temp_folder elsewhere;
};

TEST_F(Tabxls, NewWorkbookScriptAndCopies)
{
    struct {
        const char* name;
        std::vector<std::string> arguments;
        const std::string& sheet_lines;
    } const cases[] = {
        {"two header lines, then the rows below them", {"2", "1"}, two_headers_all_rows},
        {"no header lines: the first row is sheet row 1", {"0", "0"}, no_headers_numbered_rows},
        {"folder and file only: 21 header lines", {}, all_headers_numbered_rows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        write_file(dir / "p.txt", protocol_text);
        write_file(dir / "qv2xls.xls", "an earlier workbook, deleted before the script runs");
        std::vector<std::string> arguments = {dir.path(), "p.txt"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto run = run_tool("tabxlsnew", arguments);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, "0001");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_file(dir / "captured.vbs"), new_workbook_script(dir.path(), c.sheet_lines));
        // The script is gone; the workbook the host saved has its copy.
        EXPECT_EQ(dir.files(), (names{"0001.txt", "0001.xls", "captured.vbs", "p.txt", "qv2xls.xls"}));
        EXPECT_EQ(read_file(dir / "0001.txt"), protocol_text);
        EXPECT_EQ(read_file(dir / "0001.xls"), "a workbook");
    }
}

// The sheet name Mess"A"1 has to appear in the script as Mess""A""1. The sheet lines are the same
// as for tabxlsnew with the same count and flag, so both tools are held to one row layout.
TEST_F(Tabxls, TemplateScriptAndCopies)
{
    write_file(elsewhere / "vorlage.xlsx", "the template's bytes");
    write_file(folder / "p.txt", protocol_text);
    // Takes the name of the working copy before the run, so the tool has to replace an existing
    // file.
    write_file(folder / "qv2excel.xls", "an earlier copy");
    // A sheet name with double quotes inside a word: the command-line token
    // rules take such a word as it stands.
    const std::string sheet_argument = "Mess\"A\"1";
    const auto run =
        run_tool("tabxlsadd", {elsewhere / "vorlage.xlsx", sheet_argument, folder.path(), "p.txt", "2", "1"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "0001");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(folder / "captured.vbs"),
              template_script(folder.path(), "Mess\"\"A\"\"1", two_headers_all_rows));
    EXPECT_EQ(folder.files(), (names{"0001.txt", "0001.xls", "captured.vbs", "p.txt", "qv2excel.xls"}));
    EXPECT_EQ(read_file(folder / "qv2excel.xls"), "the template's bytes");
    EXPECT_EQ(read_file(folder / "0001.xls"), "the template's bytes");
    EXPECT_EQ(read_file(folder / "0001.txt"), protocol_text);
    EXPECT_EQ(read_file(elsewhere / "vorlage.xlsx"), "the template's bytes");
}

// Tries 0, 1, 5 and 7 arguments, with 5 and 7 on either side of the required six. In those two the
// folder, protocol and template all exist, so the count alone can stop the run.
TEST_F(Tabxls, TabxlsaddWantsExactlySixArguments)
{
    write_file(folder / "p.txt", protocol_text);
    write_file(elsewhere / "vorlage.xlsx", "the template's bytes");
    const std::string t = elsewhere / "vorlage.xlsx";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {t},
                                                      {t, "Blatt", folder.path(), "p.txt", "2"},
                                                      {t, "Blatt", folder.path(), "p.txt", "2", "1", "x"}}) {
        SCOPED_TRACE(testing::Message() << arguments.size() << " arguments");
        const auto run = run_tool("tabxlsadd", arguments);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, console(usage_text));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(folder.files(), names{"p.txt"});
        EXPECT_EQ(elsewhere.files(), names{"vorlage.xlsx"});
    }
}

TEST_F(Tabxls, FailuresLeaveNoOutput)
{
    write_file(elsewhere / "vorlage.xlsx", "the template's bytes");
    // The table is built before the loop creates a folder for each case, so its paths below folder
    // stand for paths in that later folder. template_path stays empty for tabxlsnew, which takes
    // no template.
    struct {
        const char* name;
        const char* program;
        bool protocol;            // p.txt is there
        // A folder that already has the name of an output keeps the tool from creating a file
        // there, with no need to change permissions.
        const char* folder_name;  // a folder made in the way when not empty
        std::string template_path;
        std::string named_file;  // the file the message names
    } const cases[] = {
        {"tabxlsnew: missing protocol", "tabxlsnew", false, "", "", folder / "p.txt"},
        {"tabxlsadd: missing protocol", "tabxlsadd", false, "", elsewhere / "vorlage.xlsx", folder / "p.txt"},
        {"tabxlsadd: missing template", "tabxlsadd", true, "", elsewhere / "fehlt.xlsx", elsewhere / "fehlt.xlsx"},
        {"tabxlsadd: template is a folder", "tabxlsadd", true, "", elsewhere.path(), elsewhere.path()},
        {"tabxlsnew: script cannot be created", "tabxlsnew", true, "qv2xls.vbs", "", folder / "qv2xls.vbs"},
        {"tabxlsadd: script cannot be created", "tabxlsadd", true, "qv2xls.vbs", elsewhere / "vorlage.xlsx",
         folder / "qv2xls.vbs"},
        {"tabxlsadd: workbook copy cannot be created", "tabxlsadd", true, "qv2excel.xls", elsewhere / "vorlage.xlsx",
         folder / "qv2excel.xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        if (c.protocol)
            write_file(dir / "p.txt", protocol_text);
        if (*c.folder_name)
            std::filesystem::create_directory(dir / c.folder_name);
        // Moves a path below the fixture's folder to the folder of this case: p.txt in folder
        // becomes p.txt in dir. Template paths below elsewhere stay as they are.
        std::string named = c.named_file;
        if (named.starts_with(folder.path()))
            named = dir.path() + named.substr(folder.path().size());
        // Taken after the set-up, so the protocol and the blocking folder are already there and a
        // difference at the end comes from the tool.
        const names before = dir.files();
        std::vector<std::string> arguments = {dir.path(), "p.txt", "2", "1"};
        // Compared as text, because program is a char pointer and == between two pointers would
        // compare addresses. tabxlsadd takes the template and the sheet in front of the arguments
        // it shares with tabxlsnew, hence the insertion at the beginning.
        if (std::string_view(c.program) == "tabxlsadd")
            arguments.insert(arguments.begin(), {c.template_path, "Blatt"});
        const auto run = run_tool(c.program, arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
        // Exactly one line end means that one failure gives one line of message, not a second one
        // from a later step.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(dir.files(), before);
    }
}

// A host that fails, or ends well without saving the new workbook, has not
// written the workbook: one line naming it, exit code 1, no number, no copies,
// and tabxlsadd's copy of the template is gone.
TEST_F(Tabxls, WorkbookNotWrittenIsAFailure)
{
    write_file(elsewhere / "vorlage.xlsx", "the template's bytes");
    struct {
        const char* name;
        const char* program;
        const char* host_mode;
        const char* workbook;
    } const cases[] = {
        {"tabxlsnew: the host fails", "tabxlsnew", "fail", "qv2xls.xls"},
        {"tabxlsnew: the host saves nothing", "tabxlsnew", "nothing", "qv2xls.xls"},
        {"tabxlsadd: the host fails", "tabxlsadd", "fail", "qv2excel.xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        write_file(dir / "p.txt", protocol_text);
        std::vector<std::string> arguments = {dir.path(), "p.txt", "2", "1"};
        if (std::string_view(c.program) == "tabxlsadd")
            arguments.insert(arguments.begin(), {elsewhere / "vorlage.xlsx", "Blatt"});
        platform::set_environment("SCRIPT_CAPTURE", c.host_mode);
        const auto run = run_tool(c.program, arguments);
        platform::set_environment("SCRIPT_CAPTURE", "");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        // For tabxlsadd the named workbook is the working copy qv2excel.xls in the run's folder,
        // not the template.
        EXPECT_NE(run.err.find(dir / c.workbook), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // The script ran (the stand-in kept it) and is gone.
        EXPECT_EQ(dir.files(), (names{"captured.vbs", "p.txt"}));
        EXPECT_EQ(read_file(elsewhere / "vorlage.xlsx"), "the template's bytes");
    }
}

// Without TABULIX_SCRIPT_HOST the platform's host runs: the suite's workbook
// host on Linux; on Windows the script host, which without the spreadsheet
// program leaves no workbook: a failure, with no copies.
TEST_F(Tabxls, DefaultScriptHost)
{
    // Under Wine the script host's first use of COM starts Wine's desktop
    // process, which inherits the test runner's output pipe and keeps it open
    // long after the test (the runner then waits for its time limit). The
    // Windows branch below holds there when run by hand.
    if (platform::is_windows && platform::environment("TABULIX_TEST_SCRIPT_HOST") != "1")
        GTEST_SKIP() << "set TABULIX_TEST_SCRIPT_HOST=1 to run the Windows script host";
    // Overrides what SetUp() has just set, so both tools below fall back to the platform's host.
    platform::set_environment("TABULIX_SCRIPT_HOST", "");
    write_file(folder / "p.txt", protocol_text);
    auto run = run_tool("tabxlsnew", {folder.path(), "p.txt", "2", "1"});
    if (platform::is_windows) {
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(folder.files(), (names{"p.txt"}));
    } else {
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, "0001");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(folder.files(), (names{"0001.txt", "0001.xls", "p.txt", "qv2xls.xls"}));
        // Compares the two files with each other, as their bytes are up to the host. The
        // TabxlsWorkbook tests look at the cells.
        EXPECT_EQ(read_file(folder / "0001.xls"), read_file(folder / "qv2xls.xls"));
    }

    // A template that no host can open: the workbook is not written.
    write_file(elsewhere / "vorlage.xlsx", "not a workbook");
    // From here on elsewhere is both the template's folder and the measurement folder. This run
    // stops at the missing p.txt; the next one has its protocol, so what fails there is the
    // workbook.
    run = run_tool("tabxlsadd", {elsewhere / "vorlage.xlsx", "Blatt", elsewhere.path(), "p.txt", "2", "1"});
    EXPECT_EQ(run.exit_code, 1);  // the protocol is in the other folder
    write_file(elsewhere / "p.txt", protocol_text);
    run = run_tool("tabxlsadd", {elsewhere / "vorlage.xlsx", "Blatt", elsewhere.path(), "p.txt", "2", "1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(elsewhere / "qv2excel.xls"), std::string::npos) << run.err;
    // Just the two inputs are left: the working copy named in the message is gone, and so is the
    // script.
    EXPECT_EQ(elsewhere.files(), (names{"p.txt", "vorlage.xlsx"}));
}

// The workbooks the suite's own host writes, read back with openpyxl.
class TabxlsWorkbook : public ::testing::Test {
protected:
    // GTEST_SKIP() in SetUp() also keeps the test body from running, so the tests need no checks
    // of their own. No TearDown() is needed, because the variable is left empty, as Tabxls leaves
    // it too.
    void SetUp() override
    {
        if (platform::is_windows)
            GTEST_SKIP() << "the workbook host is built on Linux only";
        if (!reader.available())
            GTEST_SKIP() << "python3-openpyxl is not installed";
        platform::set_environment("TABULIX_SCRIPT_HOST", "");
    }

    // Called with a command and its file arguments, it returns text: dump lists the cells of a
    // workbook, parts names the parts in which two workbooks differ, and template creates a
    // workbook to fill.
    test::workbook_reader reader;
    temp_folder folder;
};

// Cuts at each bar and keeps empty fields: 1||2 gives 1, an empty string and 2, and an empty input
// gives one empty field. There is one more entry than there are bars. The entries are copies and
// do not depend on how long the input lives.
std::vector<std::string> split(std::string_view fields)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = fields.find('|', start);
        // The last field has no bar after it, and npos as the length takes everything that is
        // left.
        out.emplace_back(fields.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return out;
        start = end + 1;
    }
}

// The cells openpyxl shows for a row: numbers as their literals, the element text in brackets.
std::string dump_row(int r, std::string_view fields)
{
    // The loop reads entries 0 to 12 without a check, so fields needs at least 13 of them. The
    // element text in the last one must hold no bar, or it would be cut there.
    const auto values = split(fields);
    std::string out;
    for (int c = 1; c <= 13; ++c) {
        const std::string& v = values[static_cast<std::size_t>(c - 1)];
        // Column 1 becomes A and column 13 becomes M, so row 3 with fields starting 5|1 gives A3 n
        // 5 and B3 n 1, and ends with M3 s and the text in brackets.
        out += std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(r) +
               (c == 13 ? " s [" + v + "]" : " n " + v) + "\n";
    }
    return out;
}

TEST_F(TabxlsWorkbook, NewWorkbookOfTheBundledExample)
{
    // The macro is joined to the file name as adjacent string literals, so it has to be a literal
    // that ends with its own path separator.
    write_file(folder / "protocol.txt", read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));
    const auto run = run_tool("tabxlsnew", {folder.path(), "protocol.txt", "21", "0"});
    EXPECT_EQ(run.exit_code, 0);
    // Ends the test when the number does not have four characters, because the file names below
    // are built from it.
    ASSERT_EQ(run.out.size(), 4u);
    EXPECT_EQ(folder.files(), (names{run.out + ".txt", run.out + ".xls", "protocol.txt", "qv2xls.xls"}));
    const std::string cells = reader({"dump", folder / (run.out + ".xls")});
    // The inner find gives the first line end and the outer one the second, so the comparison
    // covers the first two lines of the dump: the sheet name and cell A1.
    EXPECT_EQ(
        cells.substr(0, cells.find('\n', cells.find('\n') + 1) + 1),
        "sheet Sheet1\nA1 s [Messprotokoll                                                              Seite 1]\n");
    // Header lines in column 1 of rows 1-21 (empty ones leave empty cells),
    // then the first element's rows.
    EXPECT_NE(cells.find("A5 s [Teil        : Lagerdeckel LD-4711]\nA6 s [Zeichnung   : 4711-203 Index C]\n"),
              std::string::npos)
        << cells;
    EXPECT_NE(cells.find("A20 s [Ma\xC3\x9Fstab 1:1]\n" +
                         dump_row(22, "1|1|25|25.012|0.05|-0.05|0.012|0|0|0|0|0|Bohrung \303\23012 H7 ") +
                         dump_row(23, "1|2|40|39.981|0.05|-0.05|-0.019|0|0|0|0|0|Bohrung \303\23012 H7 ")),
              std::string::npos)
        << cells;
}

TEST_F(TabxlsWorkbook, BundledTemplateWithTheBundledExample)
{
    write_file(folder / "protocol.txt", read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));
    const std::string template_path = TABULIX_EXAMPLES_DIR "template.xlsx";
    // The 21 header lines fill sheet rows 1 to 21 as in a new workbook, so the first measurement
    // is again expected in row 22.
    const auto run = run_tool("tabxlsadd", {template_path, "Messwerte", folder.path(), "protocol.txt", "21", "0"});
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.out.size(), 4u);
    const std::string cells = reader({"dump", folder / (run.out + ".xls")});
    EXPECT_NE(cells.find("sheet Messwerte\nA1 s [Messprotokoll "), std::string::npos) << cells;
    EXPECT_NE(cells.find(dump_row(22, "1|1|25|25.012|0.05|-0.05|0.012|0|0|0|0|0|Bohrung \303\23012 H7 ")),
              std::string::npos)
        << cells;
    // The sheet that the arguments do not name must keep its text and its bold format.
    EXPECT_NE(cells.find("sheet Auswertung\nA1 s [Auswertung der Messwerte] bold\n"), std::string::npos) << cells;
    // A single changed part means that the other parts of the bundled template, the second sheet
    // among them, come through as they were.
    EXPECT_EQ(reader({"parts", template_path, folder / (run.out + ".xls")}), "changed xl/worksheets/sheet1.xml\n");
}

// A sheet the template does not have: the host refuses the script, so the
// tool fails, names the sheet and the workbook as the user gave it (not the
// copy the host worked on) and leaves nothing behind.
TEST_F(TabxlsWorkbook, MissingSheetIsAFailureThatNamesSheetAndWorkbook)
{
    write_file(folder / "protocol.txt", read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));
    write_file(folder / "template.xlsx", read_file(TABULIX_EXAMPLES_DIR "template.xlsx"));
    // The first case names the workbook relative to the working folder, which the run below sets
    // to folder. The second uses a full path and a sheet name with a blank in it.
    struct {
        std::string workbook;  // argument 1
        std::string sheet;
    } const cases[] = {
        {"template.xlsx", "NoSuchSheet"},
        {folder / "template.xlsx", "Messwerte 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workbook);
        const auto run =
            run_tool("tabxlsadd", {c.workbook, c.sheet, folder.path(), "protocol.txt", "21", "0"}, folder.path());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        // Compared whole, so naming qv2excel.xls, or turning the relative name of the first case
        // into a full path, would fail.
        EXPECT_EQ(run.err, "tabxlsadd: no sheet " + c.sheet + " in " + c.workbook + "\n");
        EXPECT_EQ(folder.files(), (names{"protocol.txt", "template.xlsx"}));
    }
}

TEST_F(TabxlsWorkbook, TemplateSheetFilledOtherSheetKept)
{
    // The reader creates the template, with the sheets Messwerte and Auswertung and some cells
    // already filled. The expected dump below therefore mixes cells from the template with cells
    // from the protocol.
    reader({"template", folder / "vorlage.xlsx"});
    write_file(folder / "p.txt", protocol_text);
    const auto run = run_tool("tabxlsadd", {folder / "vorlage.xlsx", "Messwerte", folder.path(), "p.txt", "2", "1"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "0001");
    EXPECT_EQ(folder.files(), (names{"0001.txt", "0001.xls", "p.txt", "qv2excel.xls", "vorlage.xlsx"}));
    // The quotes are single again: doubling them belongs to the script's string literals and must
    // not reach the cell.
    const std::string mass = "Ma\xC3\x9F \"1\"";
    // A1 gets the new text but keeps the template's bold format. B2 comes from the template:
    // header lines go to column 1, so row 2 could change in A2 alone, and the empty header line
    // leaves that cell empty. The formula on Auswertung refers to B2 and must stay a formula
    // instead of becoming a value.
    EXPECT_EQ(reader({"dump", folder / "0001.xls"}),
              "sheet Messwerte\n"
              "A1 s [Teil \"A\" \xC3\x98 20] bold\n"
              "B2 n 5\n" +
                  dump_row(3, "5|1|25|25.012|0.05|-0.05|0.012|0|0|0|0|0|" + mass) +
                  dump_row(4, "5|0|0|0.004|0.01|0|0.004|0|0|0|0|0|" + mass) +
                  dump_row(5, "5|2|40|40.063|0.05|-0.05|0.063|0.013|0|0|0|0|" + mass) +
                  "sheet Auswertung\n"
                  "A1 f [=Messwerte!B2+1]\n"
                  "B1 s [fest]\n");
    // Rows 1 to 5 of Messwerte are the only cells written, so its worksheet part is the one
    // difference expected from the template.
    EXPECT_EQ(reader({"parts", folder / "vorlage.xlsx", folder / "0001.xls"}), "changed xl/worksheets/sheet1.xml\n");
}

}  // namespace
}  // namespace tabulix

// The workbook script's statements and the run of the script host.
#include <string>

#include <gtest/gtest.h>

#include "export/workbook_script.h"
#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::temp_folder;

TEST(WorkbookScript, StartAndEndOfANewAndOfAnOpenedWorkbook)
{
    // A double quote in the path or the sheet name must not end the literal.
    const workbook_target fresh = {.path = "C:\\a\"b\\qv2xls.xls", .sheet_name = {}};
    // An empty sheet name selects a new workbook: it is added, its first sheet is used, and the
    // path matters only when saving.
    EXPECT_EQ(workbook_script_start(fresh),
              "Option Explicit\n"
              "DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook\n"
              "Dim Outputfile\n"
              "Outputfile=\"C:\\a\"\"b\\qv2xls.xls\"\n"
              "Set objXLApp = WScript.CreateObject (\"Excel.Application\")\n"
              "Set objXlWorkbook = objXlApp.Workbooks.add\n"
              "Set objXlSheet = objXlWorkbook.Sheets(1)\n"
              "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook\n");
    // The end uses the Outputfile variable and the objects set by the start, so both parts must be
    // built from the same target.
    EXPECT_EQ(workbook_script_end(fresh),
              "objXlSheet.Cells(1, 1).Select\n"
              "objXlActiveWorkbook.SaveAs(Outputfile)\n"
              "objXlWorkbook.Close\n"
              "objXlApp.Quit\n"
              "WScript.Quit\n");

    // A sheet name switches to an existing workbook, which is opened from the path, addressed by
    // that sheet and saved in place. Its quotes are doubled as in the path.
    const workbook_target opened = {.path = "qv2excel.xls", .sheet_name = "Werte \"neu\""};
    const std::string start = workbook_script_start(opened);
    EXPECT_NE(start.find("Outputfile=\"qv2excel.xls\"\n"
                         "Set objXLApp = WScript.CreateObject (\"Excel.Application\")\n"
                         "Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)\n"
                         "Set objXlSheet = objXlWorkbook.Sheets(\"Werte \"\"neu\"\"\")\n"
                         "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook\n"),
              std::string::npos)
        << start;
    EXPECT_EQ(workbook_script_end(opened),
              "objXlActiveWorkbook.Save\n"
              "objXlWorkbook.Close\n"
              "objXlApp.Quit\n"
              "WScript.Quit\n");
}

TEST(WorkbookScript, CellStatements)
{
    // Picks one of the two append functions per case: numbers go into the statement as given,
    // texts are put in quotes.
    struct cell_case {
        bool text;
        int row;
        int column;
        // Decides on the blank after the comma. With none_from_column_10, column 9 gives (5, 9)
        // and column 10 gives (5,10); with blank it stays at every width, as in (12, 15).
        cell_comma comma;
        std::string value;
        std::string expected;
    };
    // The last case is the tightest for quoting: a text of one quote becomes four, two for the
    // doubled quote and two around it.
    const cell_case cases[] = {
        {false, 1, 1, cell_comma::blank, "-10.012", "objXlSheet.Cells(1, 1).Value = -10.012\n"},
        {false, 12, 15, cell_comma::blank, "3", "objXlSheet.Cells(12, 15).Value = 3\n"},
        {false, 5, 9, cell_comma::none_from_column_10, "0.5", "objXlSheet.Cells(5, 9).Value = 0.5\n"},
        {false, 5, 10, cell_comma::none_from_column_10, "0.5", "objXlSheet.Cells(5,10).Value = 0.5\n"},
        {true, 2, 3, cell_comma::blank, "Kreis \"A\"", "objXlSheet.Cells(2, 3).Value = \"Kreis \"\"A\"\"\"\n"},
        {true, 2, 13, cell_comma::none_from_column_10, "", "objXlSheet.Cells(2,13).Value = \"\"\n"},
        {true, 7, 1, cell_comma::blank, "\"", "objXlSheet.Cells(7, 1).Value = \"\"\"\"\n"},
    };
    for (const cell_case& c : cases) {
        // Text already present shows that the functions append and do not overwrite, as a script
        // is built up statement by statement.
        std::string out = "before\n";
        if (c.text)
            append_text_cell(out, c.row, c.column, c.value, c.comma);
        else
            append_number_cell(out, c.row, c.column, c.value, c.comma);
        EXPECT_EQ(out, "before\n" + c.expected);
    }
}

// The host is the stand-in named by TABULIX_SCRIPT_HOST, which saves the
// workbook of a script that ends with SaveAs; SCRIPT_CAPTURE tells it to
// fail or to save nothing.
class HostRun : public ::testing::Test {
protected:
    // Environment variables belong to the whole process and would carry over into later tests. The
    // reset stands here because it runs even when an assertion has ended the test early.
    void TearDown() override
    {
        platform::set_environment("TABULIX_SCRIPT_HOST", "");
        platform::set_environment("SCRIPT_CAPTURE", "");
    }
};

TEST_F(HostRun, TheHostsExitAndTheWorkbookItLeavesDecide)
{
    struct host_case {
        const char* name;
        // Any other name is looked up in the case's empty folder, where no such program exists, so
        // starting it must fail.
        std::string host;  // "" = the stand-in
        const char* mode;
        host_result expected;
    };
    // A good exit alone is not enough: the second case ends well but counts as failed because no
    // workbook was left.
    const host_case cases[] = {
        {"the host saves the workbook", "", "save", host_result::written},
        {"the host ends well but saves nothing", "", "nothing", host_result::failed},
        {"the host fails after saving nothing", "", "fail", host_result::failed},
        {"the host cannot be started", "no-such-host", "save", host_result::failed},
    };
    for (const host_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps a workbook saved by an earlier case from passing as this one's
        // result.
        temp_folder dir;
        const std::string script = dir / "book.vbs";
        const workbook_target target = {.path = dir / "book.xls", .sheet_name = {}};
        test::write_file(script, workbook_script_start(target) + std::string(workbook_script_end(target)));
        platform::set_environment("TABULIX_SCRIPT_HOST",
                                  c.host.empty() ? test::stand_in_path("script_capture") : dir / c.host);
        // Both variables have to be set before the run, since the host is chosen and started
        // within it.
        platform::set_environment("SCRIPT_CAPTURE", c.mode);
        EXPECT_EQ(run_workbook_script(script, target.path), c.expected);
        // This holds for the failed cases too, including the one where the host never started.
        EXPECT_FALSE(test::exists(script)) << "the script is removed after the run";
    }
}

}  // namespace
}  // namespace tabulix

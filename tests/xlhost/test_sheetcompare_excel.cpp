// sheetcompare on Windows: the workbooks read through the script host (a
// stand-in for Excel that answers as Excel's script would).
#include <string>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::crlf;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

// Points sheetcompare at another script host, runs it on four files and follows the data both
// ways: the answers must arrive in the table, and the script handed over must ask for the right
// cells. A workbook that cannot be opened is reported and leaves no row.
TEST(SheetCompareThroughExcel, TheScriptReadsEveryWorkbookAndItsAnswersMakeTheTable)
{
    temp_folder dir;
    // The contents are plain text, so the cell values can come from the script host alone.
    write_file(dir / "a.xlsx", "workbook a");
    write_file(dir / "b.xls", "workbook b");
    write_file(dir / "c.xlsm", "locked workbook");
    write_file(dir / "d;1 x.xlsx", "workbook d");
    write_file(dir / "sheetcompare.ini", crlf("cell Messwerte!D5 Durchmesser\ncell Text!A1\ncell Fehlt!B2 Weg\n"));
    ASSERT_TRUE(platform::set_environment("TABULIX_SCRIPT_HOST", test::stand_in_path("excel_answers")));
    const auto r = run_tool("sheetcompare", {}, dir.path());
    // Emptied before the checks, since a failing ASSERT would leave the variable set for later
    // tests in the same program.
    platform::set_environment("TABULIX_SCRIPT_HOST", "");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, test::console("skipped c.xlsm: The file is locked.\n"
                                   "3 workbooks read: sheetcompare.csv, sheetcompare.htm\n"));
    // The semicolon in the name d;1 x.xlsx would split the field, so that name stands in quotes.
    EXPECT_EQ(read_file(dir / "sheetcompare.csv"), crlf("Workbook;Durchmesser;Text!A1;Weg\n"
                                                        "a.xlsx;5,4;Ma\xDF;no sheet\n"
                                                        "b.xls;5,4;Ma\xDF;no sheet\n"
                                                        "\"d;1 x.xlsx\";5,4;Ma\xDF;no sheet\n"));
    const std::string script = read_file(dir / "captured.vbs");
    // D5 goes into the script as row 5, column 4, and the book is closed after its last cell.
    EXPECT_NE(script.find("If OpenBook(\"" + dir.path() +
                          "d;1 x.xlsx\") Then\r\n"
                          "  ReadCell \"Messwerte\", 5, 4\r\n"
                          "  ReadCell \"Text\", 1, 1\r\n"
                          "  ReadCell \"Fehlt\", 2, 2\r\n"
                          "  objBook.Close False\r\n"
                          "End If\r\n"),
              std::string::npos)
        << script;
    // The script and the answers are gone.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a.xlsx", "b.xls", "c.xlsm", "captured.vbs", "d;1 x.xlsx",
                                                     "sheetcompare.csv", "sheetcompare.htm", "sheetcompare.ini"}));
}

}  // namespace
}  // namespace tabulix

// The workbook host run on scripts of the exporters' form; its workbooks are
// read back with a real reader (python3-openpyxl).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"
#include "xlhost/workbook_reader.h"

namespace tabulix {
namespace {

using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

// Writes scripts to a temporary folder, runs the xlhost tool on them and checks the result with a
// second, independent reader of the file format. Tests that fill a template let that reader make
// it, keep the original beside the copy the script changes, then compare the cells and the list of
// parts that differ. The tests are skipped where the reader is not installed, since the results
// could not be checked. The failure test writes its scripts itself, because their lines sit in
// vectors.
class WorkbookHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!reader.available())
            GTEST_SKIP() << "python3-openpyxl is not installed";
    }

    // Writes a script with the given lines (each ended by CR LF) and runs the host on it.
    test::run_result host(std::initializer_list<std::string> lines)
    {
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        write_file(dir / "qv2xls.vbs", text);
        return run_tool("xlhost", {dir / "qv2xls.vbs"});
    }

    test::workbook_reader reader;
    temp_folder dir;
};

// The script tabxlsnew writes for two header lines and one row.
TEST_F(WorkbookHost, NewWorkbookHoldsTheCellsWithTheirTypes)
{
    // Names come in several spellings, such as objXlApp and objXLApp, as VBScript ignores case in
    // names. Doubled quotes inside a text stand for one. Characters such as \xDF are single bytes
    // in the script and must appear as UTF-8 in the dump below.
    const auto r = host({
        "Option Explicit",
        "DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook",
        "Dim Outputfile",
        "Outputfile=\"" + (dir / "qv2xls.xls") + "\"",
        "Set objXLApp = WScript.CreateObject (\"Excel.Application\")",
        "Set objXlWorkbook = objXlApp.Workbooks.add",
        "Set objXlSheet = objXlWorkbook.Sheets(1)",
        "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook",
        "objXlSheet.Cells(1, 1).Value = \"Teil \"\"A\"\" Ma\xDF \xD8 20\xB0\"",
        "objXlSheet.Cells(2, 1).Value = \"\"",
        "objXlSheet.Cells(3, 1).Value = 12",
        "objXlSheet.Cells(3, 2).Value = 1",
        "objXlSheet.Cells(3, 3).Value = 10",
        "objXlSheet.Cells(3, 4).Value = 10.012",
        "objXlSheet.Cells(3, 5).Value = -0.05",
        "objXlSheet.Cells(3, 6).Value = 0",
        "objXlSheet.Cells(3,10).Value = 0.0000001",
        "objXlSheet.Cells(3,13).Value = \"  Kreis 1 \"",
        // Characters XML cannot carry, in the workbook format's own escapes.
        "objXlSheet.Cells(4, 1).Value = \"a\fb\rc _x0041_\"",
        "objXlSheet.Cells(1, 1).Select",
        "objXlActiveWorkbook.SaveAs(Outputfile)",
        "objXlWorkbook.Close",
        "objXlApp.Quit",
        "WScript.Quit",
    });
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // A2 is missing because an empty text makes no cell. Whole numbers stay without a decimal
    // point, and 0.0000001 appears as 1e-07, which is how Python prints it. The form feed becomes
    // _x000C_, and the literal _x0041_ becomes _x005F_x0041_, its underscore escaped, so that it
    // is not taken for the letter A.
    EXPECT_EQ(reader({"dump", dir / "qv2xls.xls"}),
              "sheet Sheet1\n"
              "A1 s [Teil \"A\" Ma\xC3\x9F \xC3\x98 20\xC2\xB0]\n"
              "A3 n 12\n"
              "B3 n 1\n"
              "C3 n 10\n"
              "D3 n 10.012\n"
              "E3 n -0.05\n"
              "F3 n 0\n"
              "J3 n 1e-07\n"
              "M3 s [  Kreis 1 ]\n"
              "A4 s [a_x000C_b_x000D_c _x005F_x0041_]\n");
}

// The script tabxlsadd writes: the named sheet of the template is filled,
// every other part of the file stays as it was.
TEST_F(WorkbookHost, TemplateSheetIsFilledAndTheRestKept)
{
    reader({"template", dir / "template.xlsx"});
    ASSERT_TRUE(test::exists(dir / "template.xlsx"));
    // The script changes a copy, since the comparison of parts at the end needs the untouched
    // template.
    write_file(dir / "qv2excel.xls", read_file(dir / "template.xlsx"));

    // The sheet is called Messwerte in the template; the capitals in the script show that its name
    // is matched without regard to case.
    const auto r = host({
        "Option Explicit",
        "DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook",
        "Dim Outputfile",
        "Outputfile=\"" + (dir / "qv2excel.xls") + "\"",
        "Set objXLApp = WScript.CreateObject (\"Excel.Application\")",
        "Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)",
        "Set objXlSheet = objXlWorkbook.Sheets(\"MESSWERTE\")",
        "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook",
        "objXlSheet.Cells(1, 1).Value = \"neu\"",   // keeps its bold style
        "objXlSheet.Cells(2, 2).Value = 7",         // number over number
        "objXlSheet.Cells(3, 3).Value = 1.5",       // new row between rows 2 and 4
        "objXlSheet.Cells(4, 1).Value = \"\"",      // cleared
        "objXlSheet.Cells(5, 3).Value = \"Text\"",  // text over a formula
        "objXlSheet.Cells(6, 1).Value = -3",        // new last row
        "objXlActiveWorkbook.Save",
        "objXlWorkbook.Close",
        "objXlApp.Quit",
        "WScript.Quit",
    });
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // A4 held a text and is gone after the empty one, while C5 has lost its formula =B2*2 to the
    // new text. Row 3 had no cells and A6 lies below the last row, so both rows must be put in at
    // the right place.
    EXPECT_EQ(reader({"dump", dir / "qv2excel.xls"}),
              "sheet Messwerte\n"
              "A1 s [neu] bold\n"
              "B2 n 7\n"
              "C3 n 1.5\n"
              "C5 s [Text]\n"
              "A6 n -3\n"
              "sheet Auswertung\n"
              "A1 f [=Messwerte!B2+1]\n"
              "B1 s [fest]\n");
    // Just the sheet's own part may differ. New texts therefore have to stand in the sheet itself,
    // as an entry in the shared strings would change a second part.
    EXPECT_EQ(reader({"parts", dir / "template.xlsx", dir / "qv2excel.xls"}), "changed xl/worksheets/sheet1.xml\n");
}

// A replaced formula leaves the calculation chain, which goes as a whole;
// element names with a namespace prefix are kept.
TEST_F(WorkbookHost, ReplacedFormulaDropsTheCalculationChain)
{
    reader({"chained", dir / "chained.xlsx"});
    write_file(dir / "book.xlsx", read_file(dir / "chained.xlsx"));
    // B1 holds the formula A1*2 and is the one entry of the calculation chain, so writing 9 there
    // leaves the chain naming a cell without a formula.
    const auto r = host({
        "Option Explicit",
        "Dim app, book, sheet",
        "Set app = WScript.CreateObject(\"Excel.Application\")",
        "Set book = app.Workbooks.Open(\"" + (dir / "book.xlsx") + "\")",
        "Set sheet = book.Sheets(\"Daten\")",
        "sheet.Cells(1, 2).Value = 9",
        "sheet.Cells(3, 3).Value = \"neu\"",
        "book.Save",
        "app.Quit",
    });
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(reader({"dump", dir / "book.xlsx"}),
              "sheet Daten\n"
              "A1 n 2\n"
              "B1 n 9\n"
              "C3 s [neu]\n");
    // The content types and the relationships each name the calculation chain, so both change when
    // that part goes; an entry left behind would point to a part that is not there.
    EXPECT_EQ(reader({"parts", dir / "chained.xlsx", dir / "book.xlsx"}),
              "changed [Content_Types].xml\n"
              "changed xl/_rels/workbook.xml.rels\n"
              "removed xl/calcChain.xml\n"
              "changed xl/workbook.xml\n"
              "changed xl/worksheets/sheet1.xml\n");
    EXPECT_EQ(reader({"part", dir / "book.xlsx", "[Content_Types].xml"}).find("calcChain"), std::string::npos);
    EXPECT_EQ(reader({"part", dir / "book.xlsx", "xl/_rels/workbook.xml.rels"}).find("calcChain"), std::string::npos);
    const std::string sheet = reader({"part", dir / "book.xlsx", "xl/worksheets/sheet1.xml"});
    // The used range grows from A1:B1 to A1:C3, because C3 was written.
    EXPECT_NE(sheet.find("<x:dimension ref=\"A1:C3\"/>"), std::string::npos) << sheet;
    // Row 3 is new and must carry the x prefix, as this sheet binds no default namespace.
    EXPECT_NE(sheet.find("<x:row r=\"3\"><x:c r=\"C3\" t=\"inlineStr\"><x:is><x:t>neu</x:t></x:is></x:c></x:row>"),
              std::string::npos)
        << sheet;
    // This flag has the formulas calculated afresh when a spreadsheet program opens the workbook.
    EXPECT_NE(reader({"part", dir / "book.xlsx", "xl/workbook.xml"}).find("<x:calcPr fullCalcOnLoad=\"1\"/>"),
              std::string::npos);
}

// Whatever fails: one line on standard error, exit code 1, and no workbook
// written (an existing one stays as it was).
TEST_F(WorkbookHost, FailuresWriteNoWorkbook)
{
    reader({"template", dir / "template.xlsx"});
    const std::string tpl = read_file(dir / "template.xlsx");
    const std::string open = "Set book = app.Workbooks.Open(\"" + (dir / "book.xlsx") + "\")";
    const std::string start = "Set app = WScript.CreateObject(\"Excel.Application\")";
    // Cases that start from a new workbook mostly end with this line. As it comes after the
    // failing one, a host that went on after an error would leave new.xlsx behind.
    const std::string save_new = "book.SaveAs(\"" + (dir / "new.xlsx") + "\")";
    struct failure {
        const char* what;
        std::string book;  // content of book.xlsx before the run
        std::vector<std::string> lines;
        const char* message_part;
        int exit_code = 1;  // 2: a sheet name the workbook lacks, which the exporter names
    };
    const failure cases[] = {
        {"statement not understood, even after the save",
         tpl,
         {"Dim app, book, sheet", start, open, "Set sheet = book.Sheets(1)", "sheet.Cells(1, 1).Value = 1", "book.Save",
          "CreateObject(\"WScript.Shell\").Run \"touch x\""},
         "line 7: statement not understood"},
        {"no sheet of that name",
         tpl,
         {"Dim app, book, sheet", start, open, "Set sheet = book.Sheets(\"Fehlt\")", "book.Save"},
         "line 4: the workbook has no sheet \"Fehlt\"",
         2},
        {"sheet number beyond the sheets",
         tpl,
         {"Dim app, book, sheet", start, open, "Set sheet = book.Sheets(3)", "book.Save"},
         "no sheet 3"},
        {"not a workbook",
         "old binary workbook",
         {"Dim app, book", start, open, "book.Save"},
         "not an Office Open XML workbook"},
        {"workbook missing", "", {"Dim app, book", start, open, "book.Save"}, "cannot read"},
        {"undeclared variable",
         tpl,
         {"Option Explicit", "Dim app, book", start, open, "Set sheet = book.Sheets(1)", "book.Save"},
         "line 5: variable sheet is not declared"},
        {"another object",
         tpl,
         {"Dim app, book", "Set app = WScript.CreateObject(\"Word.Application\")", open, "book.Save"},
         "line 2: cannot create an object of Word.Application"},
        {"a new workbook saved without a name",
         "",
         {"Dim app, book", start, "Set book = app.Workbooks.Add", "book.Save", save_new},
         "line 4:"},
        {"a closed workbook",
         "",
         {"Dim app, book", start, "Set book = app.Workbooks.Add", "book.Close", save_new},
         "line 5: book is a closed workbook"},
        {"cell of a workbook given up by quitting",
         "",
         {"Dim app, book, sheet", start, "Set book = app.Workbooks.Add", "Set sheet = book.Sheets(1)", "app.Quit",
          "sheet.Cells(1, 1).Value = 1", save_new},
         "line 6:"},
        {"saved into a missing folder",
         "",
         {"Dim app, book", start, "Set book = app.Workbooks.Add",
          "book.SaveAs(\"" + (dir / "missing") + platform::path_separator + "new.xlsx\")"},
         "cannot create"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left its book.xlsx, which would spoil the case of the missing
        // workbook.
        platform::remove_file(dir / "book.xlsx");
        // An empty content stands for a file that does not exist.
        if (!c.book.empty())
            write_file(dir / "book.xlsx", c.book);
        std::string text;
        for (const auto& l : c.lines)
            text += l + "\r\n";
        write_file(dir / "s.vbs", text);
        const auto r = run_tool("xlhost", {dir / "s.vbs"});
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.err.find("xlhost: "), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(test::exists(dir / "new.xlsx"));
        if (!c.book.empty()) {
            // Compared byte for byte, so even a rewrite with the same cells would show.
            EXPECT_EQ(read_file(dir / "book.xlsx"), c.book);
        }
    }
    // Temporary files do not stay behind.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"s.vbs", "template.xlsx"}));
}

}  // namespace
}  // namespace tabulix

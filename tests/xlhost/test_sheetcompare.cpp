// sheetcompare: cells read from worksheet XML, the lines that name cells, and
// the whole run on workbooks made by tabxlsadd from the example template,
// whose second sheet holds formulas.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"
#include "xlhost/compare.h"
#include "xlhost/stored_cells.h"

namespace tabulix {
namespace {

// Checks sheetcompare at two levels: tables of cases call the cell reader and the line parser
// directly, and the fixture tests run the whole tool on a temporary folder and compare its exit
// code, console text, CSV and page. Tests that use the two measuring workbooks call make_workbooks
// first, then add their own files and run the tool, which works on what it finds in the folder.
// The failure test needs a fresh folder for each case and so makes its own.
const std::string expected_dir = std::string(TABULIX_SOURCE_DIR) + "/tests/xlhost/expected/";

using test::crlf;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;
using xlhost::stored_cell;
using kind = xlhost::stored_cell::kind;

// Goes on searching behind the text just put in, so a replacement that contains the searched text
// is not replaced again. The searched text must not be empty: an empty string is found at each
// position and the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string sheet(const std::string& rows)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
           "</sheetData></worksheet>";
}

// Number and text are both compared in each case, so a case gives 0 or an empty text for the one
// its kind does not use. A boolean has its TRUE in the text and 0 in the number.
struct cell_case {
    const char* what;
    std::string rows;
    bool stale;
    kind expected_kind;
    double number;
    std::string text;
};

TEST(StoredCells, ValuesAsTheFileHoldsThem)
{
    const std::vector<std::string> shared = {"Bohrung", "A"};
    // A shared text is an index counted from 0, so 0 gives Bohrung and 7 lies beyond the two
    // entries. The stale flag turns a formula's stored 4 into not_calculated but leaves a plain 4
    // as it is, since a plain value does not depend on a recalculation. In the last case the
    // position replaces the missing references: the fifth row and its fourth cell make D5.
    const std::vector<cell_case> cases = {
        {"number", "<row r=\"5\"><c r=\"D5\"><v>25.012</v></c></row>", false, kind::number, 25.012, ""},
        {"shared text", "<row r=\"5\"><c r=\"D5\" t=\"s\"><v>0</v></c></row>", false, kind::text, 0, "Bohrung"},
        {"shared text out of the table", "<row r=\"5\"><c r=\"D5\" t=\"s\"><v>7</v></c></row>", false, kind::error, 0,
         "#REF!"},
        {"inline text with an escape", "<row r=\"5\"><c r=\"D5\" t=\"inlineStr\"><is><t>a_x000D_b</t></is></c></row>",
         false, kind::text, 0, "a\rb"},
        {"rich text runs",
         "<row r=\"5\"><c r=\"D5\" t=\"inlineStr\"><is><r><t>Ma</t></r><r><t>\xC3\x9F</t></r></is></c></row>", false,
         kind::text, 0, "Ma\xC3\x9F"},
        {"boolean", "<row r=\"5\"><c r=\"D5\" t=\"b\"><v>1</v></c></row>", false, kind::boolean, 0, "TRUE"},
        {"error value", "<row r=\"5\"><c r=\"D5\" t=\"e\"><v>#DIV/0!</v></c></row>", false, kind::error, 0, "#DIV/0!"},
        {"formula without its value", "<row r=\"5\"><c r=\"D5\"><f>D4*2</f></c></row>", false, kind::not_calculated, 0,
         ""},
        {"formula with an empty value", "<row r=\"5\"><c r=\"D5\"><f>D4*2</f><v></v></c></row>", false,
         kind::not_calculated, 0, ""},
        {"formula with its value", "<row r=\"5\"><c r=\"D5\"><f>D4*2</f><v>4</v></c></row>", false, kind::number, 4,
         ""},
        {"formula value of a workbook to be recalculated", "<row r=\"5\"><c r=\"D5\"><f>D4*2</f><v>4</v></c></row>",
         true, kind::not_calculated, 0, ""},
        {"plain value of a workbook to be recalculated", "<row r=\"5\"><c r=\"D5\"><v>4</v></c></row>", true,
         kind::number, 4, ""},
        {"formula with a text result", "<row r=\"5\"><c r=\"D5\" t=\"str\"><f>A1</f><v>ok</v></c></row>", false,
         kind::text, 0, "ok"},
        {"cell with a style only", "<row r=\"5\"><c r=\"D5\" s=\"3\"/></row>", false, kind::empty, 0, ""},
        {"cell elsewhere", "<row r=\"5\"><c r=\"D6\"><v>1</v></c><c r=\"E5\"><v>1</v></c></row>", false, kind::empty, 0,
         ""},
        {"rows and cells without references",
         "<row><c/></row><row><c/></row><row><c/></row><row><c/></row><row><c/><c/><c/><c><v>9</v></c></row>", false,
         kind::number, 9, ""},
    };
    for (const auto& c : cases) {
        std::vector<stored_cell> values;
        // The position is given as row, then column: {5, 4} is D5. ASSERT stops here because
        // values[0] below needs a successful read.
        ASSERT_TRUE(xlhost::read_stored_cells(sheet(c.rows), {{5, 4}}, shared, c.stale, values)) << c.what;
        // One requested position gives one value even if the sheet has no such cell, which then
        // comes back as empty.
        ASSERT_EQ(values.size(), 1u) << c.what;
        EXPECT_EQ(values[0].what, c.expected_kind) << c.what;
        EXPECT_EQ(values[0].number, c.number) << c.what;
        EXPECT_EQ(values[0].text, c.text) << c.what;
    }
    std::vector<stored_cell> values;
    EXPECT_FALSE(xlhost::read_stored_cells("<sst/>", {{1, 1}}, shared, false, values));
    EXPECT_FALSE(xlhost::read_stored_cells("<worksheet", {{1, 1}}, shared, false, values));
}

TEST(CellLines, SheetCellAndLabel)
{
    struct line_case {
        const char* line;
        bool ok;
        const char* sheet;
        const char* reference;
        int row, column;
        const char* label;
    };
    // Column letters count in base 26 with A as 1: AB is 1*26+2 = 28 and XFD is 24*676+6*26+4 =
    // 16384, the last column of a worksheet, so XFE with 16385 is refused. The keyword may be in
    // capitals, and blanks around the parts are dropped while those inside a label stay. Two
    // apostrophes in a quoted sheet name give one. Without a label the reference takes its place
    // just as written, quotes included.
    const line_case cases[] = {
        {"cell Messwerte!D5 Durchmesser", true, "Messwerte", "D5", 5, 4, "Durchmesser"},
        {"  CELL\tMesswerte!$AB$12   Bohrung \xD8 12  ", true, "Messwerte", "$AB$12", 12, 28, "Bohrung \xD8 12"},
        {"cell 'Mess werte'!A1", true, "Mess werte", "A1", 1, 1, "'Mess werte'!A1"},
        {"cell 'Paul''s'!B2 x", true, "Paul's", "B2", 2, 2, "x"},
        {"cell Messwerte!XFD1048576", true, "Messwerte", "XFD1048576", 1048576, 16384, "Messwerte!XFD1048576"},
        {"cell Messwerte!XFE1", false, "", "", 0, 0, ""},
        {"cell Messwerte!D0", false, "", "", 0, 0, ""},
        {"cell Messwerte!5D", false, "", "", 0, 0, ""},
        {"cell D5", false, "", "", 0, 0, ""},
        {"cell !D5", false, "", "", 0, 0, ""},
        {"cell 'Mess werte!D5", false, "", "", 0, 0, ""},
        {"cells Messwerte!D5", false, "", "", 0, 0, ""},
        {"Messwerte!D5", false, "", "", 0, 0, ""},
    };
    for (const auto& c : cases) {
        xlhost::cell_to_gather cell;
        std::string reason;
        ASSERT_EQ(xlhost::parse_cell_line(c.line, cell, reason), c.ok) << c.line;
        if (!c.ok) {
            EXPECT_FALSE(reason.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(cell.sheet, c.sheet) << c.line;
        EXPECT_EQ(cell.reference, c.reference) << c.line;
        EXPECT_EQ(cell.row, c.row) << c.line;
        EXPECT_EQ(cell.column, c.column) << c.line;
        EXPECT_EQ(cell.label, c.label) << c.line;
    }
}

// A new fixture object is made for each test, so each has a folder of its own and no file made
// here reaches the next test.
class SheetCompare : public ::testing::Test {
protected:
    // Two workbooks of one measuring program: the example protocol and the
    // same with another actual value in its first measurement line.
    void make_workbooks()
    {
        // The template's second sheet counts the rows of the first by formulas.
        write_file(dir / "template.xlsx", read_file(std::string(TABULIX_EXAMPLES_DIR) + "template.xlsx"));
        std::string protocol = read_file(std::string(TABULIX_EXAMPLES_DIR) + "protocol.txt");
        write_file(dir / "protocol.txt", protocol);
        // The method returns void because a failing ASSERT leaves it by a plain return. Each run
        // leaves its result as 0001.xls, which is moved to a lasting name before anything else is
        // done with it.
        ASSERT_EQ(run_tool("tabxlsadd", {dir / "template.xlsx", "Messwerte", dir.path(), "protocol.txt", "21", "0"})
                      .exit_code,
                  0);
        ASSERT_TRUE(platform::replace_file(dir / "0001.xls", dir / "part1.xlsx"));
        const auto at = protocol.find("25.012");
        ASSERT_NE(at, std::string::npos);
        // Both values have six characters, so the columns behind them in the line do not shift.
        protocol.replace(at, 6, "25.031");
        write_file(dir / "protocol.txt", protocol);
        ASSERT_EQ(run_tool("tabxlsadd", {dir / "template.xlsx", "Messwerte", dir.path(), "protocol.txt", "21", "0"})
                      .exit_code,
                  0);
        ASSERT_TRUE(platform::replace_file(dir / "0001.xls", dir / "part2.xlsm"));
        platform::remove_file(dir / "protocol.txt");
        // Text files left after the runs go too. The workbook qv2excel.xls stays, and the next
        // test expects it to be skipped as a copy of part2.xlsm.
        for (const auto& name : dir.files())
            if (name.ends_with(".txt"))
                platform::remove_file(dir / name);
    }

    temp_folder dir;
};

TEST_F(SheetCompare, GathersTheCellsOfEveryWorkbook)
{
    make_workbooks();
    // This file starts like a zip file but is none, so its first two letters are not enough to
    // accept it. The lock file written next is passed over without a message: the expected console
    // text does not name it.
    write_file(dir / "broken.xlsx", "PK not a zip");
    write_file(dir / "~$part1.xlsx", "the lock file of a spreadsheet program");
    write_file(dir / "old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "binary workbook");
    write_file(dir / "sheetcompare.ini", crlf("; cells of the first circle\n"
                                              "cell Messwerte!D22 Istwert X\n"
                                              "cell Messwerte!M22 Element\n"
                                              "\n"
                                              "cell Auswertung!B3 Merkmale\n"
                                              "cell Pruefung!A1\n"));
    const auto r = run_tool("sheetcompare", {}, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, test::console("skipped broken.xlsx: not an Office Open XML workbook\n"
                                   "skipped old.xls: a binary Excel workbook (read through Excel on Windows; saved as "
                                   ".xlsx it can be read here)\n"
                                   "skipped qv2excel.xls: a copy of part2.xlsm\n"
                                   "3 workbooks read: sheetcompare.csv, sheetcompare.htm\n"));
    // Numbers are written with a decimal comma, and the trailing space of the element name is
    // kept. The literal is split after \xD8 because a hex escape takes in the digits that follow
    // it. An empty cell, a formula without a usable value and a missing sheet each show
    // differently.
    EXPECT_EQ(read_file(dir / "sheetcompare.csv"), crlf("Workbook;Istwert X;Element;Merkmale;Pruefung!A1\n"
                                                        "part1.xlsx;25,012;Bohrung \xD8"
                                                        "12 H7 ;not calculated;no sheet\n"
                                                        "part2.xlsm;25,031;Bohrung \xD8"
                                                        "12 H7 ;not calculated;no sheet\n"
                                                        "template.xlsx;;;not calculated;no sheet\n"));
    // The page names the folder, which the expected page calls FOLDER/.
    std::string page = read_file(dir / "sheetcompare.htm");
    for (auto at = page.find(dir.path()); at != std::string::npos; at = page.find(dir.path()))
        page.replace(at, dir.path().size(), "FOLDER/");
    EXPECT_EQ(page, read_file(expected_dir + "sheetcompare.htm"));
}

TEST_F(SheetCompare, AsksForTheCellsWithoutASettingsFile)
{
    make_workbooks();
    // The last argument holds the typed answers: a cell without a label, a line that is refused, a
    // cell with a label, and the empty line that ends the asking. The refused line gets its reason
    // and does not stop the run.
    const auto r = run_tool("sheetcompare", {}, dir.path(), "Messwerte!A5\nnonsense\nMesswerte!D22 X\n\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("(empty: done): no sheet name before '!'"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir / "sheetcompare.csv"), crlf("Workbook;Messwerte!A5;X\n"
                                                        "part1.xlsx;Teil        : Lagerdeckel LD-4711;25,012\n"
                                                        "part2.xlsm;Teil        : Lagerdeckel LD-4711;25,031\n"
                                                        "template.xlsx;;\n"));
}

TEST_F(SheetCompare, FailuresAreOneLineWithoutOutputs)
{
    struct failure_case {
        const char* what;
        bool workbook;
        const char* settings;  // nullptr: none
        const char* answers;
        // Compared with the start of standard error. A message that ends in a line break fixes the
        // whole output, since the first line break must also be the last character.
        std::string message;
    };
    const failure_case cases[] = {
        {"no workbook", false, "cell Messwerte!D5\r\n", "",
         "sheetcompare: no workbook (.xlsx, .xlsm, .xls) in FOLDER/"},
        {"no cells asked for", true, nullptr, "\n",
         "sheetcompare: no cells to gather: name them in FOLDER/sheetcompare.ini (cell SHEET!CELL LABEL)\n"},
        {"no cells in the settings", true, "; nothing\r\n", "",
         "sheetcompare: no cells to gather: name them in FOLDER/sheetcompare.ini (cell SHEET!CELL LABEL)\n"},
        {"a line of the settings that names no cell", true, "cell Messwerte!D5\r\ncell Messwerte!\r\n", "",
         "sheetcompare: FOLDER/sheetcompare.ini line 2: \"\" is no cell (such as D5)\n"},
    };
    for (const auto& c : cases) {
        temp_folder folder;
        if (c.workbook)
            write_file(folder / "a.xlsx", read_file(std::string(TABULIX_EXAMPLES_DIR) + "template.xlsx"));
        if (c.settings)
            write_file(folder / "sheetcompare.ini", c.settings);
        const auto r = run_tool("sheetcompare", {}, folder.path(), c.answers);
        EXPECT_EQ(r.exit_code, 1) << c.what;
        const std::string err = replaced(r.err, folder.path(), "FOLDER/");
        EXPECT_EQ(err.substr(0, c.message.size()), c.message) << c.what;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what;
        EXPECT_FALSE(test::exists(folder / "sheetcompare.csv")) << c.what;
        EXPECT_FALSE(test::exists(folder / "sheetcompare.htm")) << c.what;
    }
}

}  // namespace
}  // namespace tabulix

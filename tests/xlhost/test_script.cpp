/*
 * Checks how parse_line reads a single script line, which ends in one of three ways: a statement,
 * an empty line or an error with a message. For accepted lines the tests look at the kind and at
 * the fields that kind fills, such as names, argument, row and column. Names come out in small
 * letters whatever the script wrote, while quoted text keeps its case. Refused lines are listed
 * one by one at the end.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "xlhost/script.h"

namespace tabulix::xlhost {
namespace {

statement parsed(std::string_view line)
{
    statement s;
    std::string error;
    // The error text goes into the failure message. The check does not stop the test, so after a
    // refused line the comparisons that follow may fail too.
    EXPECT_EQ(parse_line(line, s, error), line_result::statement) << line << ": " << error;
    return s;
}

TEST(ScriptLine, TheStatementsTheExportersWrite)
{
    statement s = parsed("Option Explicit");
    EXPECT_EQ(s.kind, statement_kind::option_explicit);

    // Keywords are read without regard to case, and blanks around the commas do not matter.
    s = parsed("DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook");
    EXPECT_EQ(s.kind, statement_kind::declare);
    EXPECT_EQ(s.names, (std::vector<std::string>{"objxlapp", "objxlworkbook", "objxlsheet", "objxlactiveworkbook"}));

    s = parsed("Outputfile=\"C:\\lcc\\projects\\qv2xls.xls\"");
    EXPECT_EQ(s.kind, statement_kind::assign_text);
    EXPECT_EQ(s.target, "outputfile");
    EXPECT_EQ(s.argument.text, "C:\\lcc\\projects\\qv2xls.xls");

    // Written objXLApp here and objXlApp further down; only the common small letters make both the
    // same variable.
    s = parsed("Set objXLApp = WScript.CreateObject (\"Excel.Application\")");
    EXPECT_EQ(s.kind, statement_kind::create_application);
    EXPECT_EQ(s.target, "objxlapp");
    EXPECT_EQ(s.argument.text, "Excel.Application");

    s = parsed("Set objXlWorkbook = objXlApp.Workbooks.add");
    EXPECT_EQ(s.kind, statement_kind::add_workbook);
    EXPECT_EQ(s.object, "objxlapp");

    s = parsed("Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)");
    EXPECT_EQ(s.kind, statement_kind::open_workbook);
    // argument.text holds either a quoted text or a variable's name, and is_variable tells which.
    // A name is in small letters like any other.
    EXPECT_TRUE(s.argument.is_variable);
    EXPECT_EQ(s.argument.text, "outputfile");

    s = parsed("Set objXlSheet = objXlWorkbook.Sheets(1)");
    EXPECT_EQ(s.kind, statement_kind::sheet_by_index);
    EXPECT_EQ(s.index, 1);

    // The same call with a quoted name instead of a number gives another kind. A doubled quote
    // inside the text stands for one quote.
    s = parsed("Set objXlSheet = objXlWorkbook.Sheets(\"Mess \"\"A\"\"\")");
    EXPECT_EQ(s.kind, statement_kind::sheet_by_name);
    EXPECT_EQ(s.argument.text, "Mess \"A\"");

    s = parsed("Set objXlActiveWorkbook =objXlApp.ActiveWorkbook");
    EXPECT_EQ(s.kind, statement_kind::active_workbook);
    EXPECT_EQ(s.target, "objxlactiveworkbook");

    s = parsed("objXlSheet.Cells(5, 4).Value = 10.012");
    EXPECT_EQ(s.kind, statement_kind::set_number);
    EXPECT_EQ(s.row, 5);
    EXPECT_EQ(s.column, 4);
    EXPECT_DOUBLE_EQ(s.number, 10.012);

    s = parsed("objXlSheet.Cells(5,10).Value = -0.05");
    EXPECT_EQ(s.kind, statement_kind::set_number);
    EXPECT_EQ(s.column, 10);
    EXPECT_DOUBLE_EQ(s.number, -0.05);

    // The byte \xD8 lies outside ASCII and must come through unchanged.
    s = parsed("objXlSheet.Cells(5,13).Value = \"Kreis \"\"A\"\" \xD8 20\"");
    EXPECT_EQ(s.kind, statement_kind::set_text);
    EXPECT_EQ(s.argument.text, "Kreis \"A\" \xD8 20");

    // An empty text is a value to be written, not a missing one.
    s = parsed("objXlSheet.Cells(2, 1).Value = \"\"");
    EXPECT_EQ(s.kind, statement_kind::set_text);
    EXPECT_EQ(s.argument.text, "");

    s = parsed("objXlSheet.Cells(1, 1).Select");
    EXPECT_EQ(s.kind, statement_kind::select_cell);

    s = parsed("objXlActiveWorkbook.SaveAs(Outputfile)");
    EXPECT_EQ(s.kind, statement_kind::save_as);
    EXPECT_EQ(parsed("objXlActiveWorkbook.Save").kind, statement_kind::save);
    EXPECT_EQ(parsed("objXlWorkbook.Close").kind, statement_kind::close);
    EXPECT_EQ(parsed("objXlApp.Quit").kind, statement_kind::quit);
    // Quit depends on the object before the dot: on WScript it ends the script, on the application
    // it is a kind of its own.
    EXPECT_EQ(parsed("WScript.Quit").kind, statement_kind::quit_script);
}

TEST(ScriptLine, BlankLinesAreNoStatements)
{
    statement s;
    std::string error;
    EXPECT_EQ(parse_line("", s, error), line_result::empty);
    EXPECT_EQ(parse_line(" \t ", s, error), line_result::empty);
}

TEST(ScriptLine, AnythingElseIsNotUnderstood)
{
    // Cells count from 1, and 1048577 and 16385 are one past the last row and column of an Excel
    // sheet. Numbers take no exponent and a single sign at most. Anything left over after a
    // complete statement, such as a colon, a comment or a further term, makes the whole line an
    // error.
    for (std::string_view line : {
             "Set objShell = WScript.CreateObject(\"WScript.Shell\") : objShell.Run \"sh\"",
             "objShell.Run \"rm -rf /\"",
             "' a comment",
             "objXlSheet.Cells(0, 1).Value = 1",
             "objXlSheet.Cells(1048577, 1).Value = 1",
             "objXlSheet.Cells(1, 16385).Value = 1",
             "objXlSheet.Cells(1, 1).Value = 1e5",
             "objXlSheet.Cells(1, 1).Value = --1",
             "objXlSheet.Cells(1, 1).Value = 1 + 1",
             "objXlSheet.Cells(1, 1).Value = \"open",
             "objXlSheet.Cells(1, 1).Value = Outputfile",
             "objXlSheet.Cells(1, 1).Formula = \"=A2\"",
             "objXlSheet.Cells(1, 1).Value = 1 ' comment",
             "Set objXlSheet = objXlWorkbook.Sheets(0)",
             "Set objXlSheet = objXlWorkbook.Sheets(-1)",
             "Set objXlWorkbook = objXlApp.Workbooks.Open(\"a\", \"b\")",
             "objXlActiveWorkbook.SaveAs(Outputfile",
             "Outputfile = 5",
             "Option",
             "Dim",
             "Dim a,",
         }) {
        // Fresh for each line, so that a message from the line before cannot satisfy the last
        // check.
        statement s;
        std::string error;
        EXPECT_EQ(parse_line(line, s, error), line_result::error) << line;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tabulix::xlhost

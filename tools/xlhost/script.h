// The workbook scripts of the suite, read statement by statement. Their
// contract is export/workbook_script.h, the one writer of them (tabxlsnew,
// tabxlsadd and tallybook write through it): a statement added there is
// added here. Only these statements are understood:
//
//   Option Explicit
//   Dim a, b, c
//   name = "text"
//   Set app = WScript.CreateObject("Excel.Application")
//   Set book = app.Workbooks.Add
//   Set book = app.Workbooks.Open(path)          path: a variable or "text"
//   Set sheet = book.Sheets(1)   /   book.Sheets("name")
//   Set book = app.ActiveWorkbook
//   sheet.Cells(row, column).Value = -10.012    /   = "text"
//   sheet.Cells(row, column).Select
//   book.SaveAs(path)   book.Save   book.Close   app.Quit   WScript.Quit
//
// Names are compared without regard to case, as the script language does.
// String literals hold single-byte text (Windows-1252) with "" for a double quote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulix::xlhost {

enum class statement_kind {
    option_explicit,
    declare,             // Dim
    assign_text,         // name = "text"
    create_application,  // Set name = WScript.CreateObject("...")
    add_workbook,        // Set name = app.Workbooks.Add
    open_workbook,       // Set name = app.Workbooks.Open(path)
    sheet_by_index,      // Set name = book.Sheets(n)
    sheet_by_name,       // Set name = book.Sheets("name")
    active_workbook,     // Set name = app.ActiveWorkbook
    set_number,          // sheet.Cells(r, c).Value = number
    set_text,            // sheet.Cells(r, c).Value = "text"
    select_cell,         // sheet.Cells(r, c).Select
    save_as,             // book.SaveAs(path)
    save,                // book.Save
    close,               // book.Close
    quit,                // app.Quit
    quit_script,         // WScript.Quit
};

// A text argument: a string literal, or the name of a variable that holds one.
struct text_argument {
    bool is_variable = false;
    std::string text;  // the literal's text, or the variable's name in lower case
};

struct statement {
    statement_kind kind = statement_kind::option_explicit;
    int line = 0;                    // 1-based line in the script
    std::string target;              // variable assigned, lower case
    std::string object;              // variable whose member is used, lower case
    std::vector<std::string> names;  // names declared by Dim, lower case
    text_argument argument;          // prog id, path, sheet name or cell text
    int index = 0;                   // sheet number
    int row = 0;                     // cell row, 1 to 1048576
    int column = 0;                  // cell column, 1 to 16384
    double number = 0.0;             // number of set_number
};

enum class line_result { statement, empty, error };

// Reads one line of a script (without its line end). An empty or blank line
// gives `empty`; a line that is not one of the statements gives `error` and a
// short reason.
line_result parse_line(std::string_view line, statement& out, std::string& error);

// Reads a whole script file (a Windows text file). False with a message naming
// the file and line when it cannot be read or holds anything not understood.
bool read_script(const std::string& path, std::vector<statement>& out, std::string& error);

}  // namespace tabulix::xlhost

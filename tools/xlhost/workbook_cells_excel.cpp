// The cells of the workbooks read through the script host: a script opens
// each workbook read-only in Excel and writes what its cells hold into a
// text file, one line per workbook and one per cell:
//   W            the workbook was opened; its cells follow
//   S<reason>    it was not (Excel's description)
//   N<number>    a number (decimal point or the local decimal comma)
//   T<text>      text, boolean (TRUE/FALSE) or error value (#DIV/0!)
//   0            an empty cell
//   M            the workbook has no sheet of that name
#include <filesystem>

#include "export/workbook_script.h"
#include "platform/charset.h"
#include "platform/file_names.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/encoders.h"
#include "protocol/text.h"
#include "xlhost/compare.h"

namespace tabulix::xlhost {

namespace {

constexpr const char* script_name = file_names::sheetcompare_script;

// The script's fixed part: its variables, then (after the answer file's
// name) Excel and the answer file, then the two procedures.
constexpr const char* script_head =
    "' sheetcompare: the cells of the workbooks, read through Excel\n"
    "Option Explicit\n"
    "Dim Answers, objFso, objOut, objXlApp, objBook\n";
constexpr const char* script_start =
    "Set objFso = CreateObject(\"Scripting.FileSystemObject\")\n"
    "Set objOut = objFso.CreateTextFile(Answers, True, False)\n"
    "Set objXlApp = CreateObject(\"Excel.Application\")\n"
    "objXlApp.DisplayAlerts = False\n"
    "objXlApp.AskToUpdateLinks = False\n"
    "Function OpenBook(path)\n"
    "  On Error Resume Next\n"
    "  Set objBook = Nothing\n"
    "  Set objBook = objXlApp.Workbooks.Open(path, 0, True)\n"
    "  If Err.Number <> 0 Or objBook Is Nothing Then\n"
    "    objOut.WriteLine \"S\" & Replace(Replace(Err.Description, vbCr, \" \"), vbLf, \" \")\n"
    "    Err.Clear\n"
    "    OpenBook = False\n"
    "  Else\n"
    "    objOut.WriteLine \"W\"\n"
    "    OpenBook = True\n"
    "  End If\n"
    "End Function\n"
    "Sub ReadCell(sheetName, row, column)\n"
    "  Dim objSheet, v\n"
    "  On Error Resume Next\n"
    "  Set objSheet = objBook.Worksheets(sheetName)\n"
    "  If Err.Number <> 0 Then\n"
    "    Err.Clear\n"
    "    objOut.WriteLine \"M\"\n"
    "    Exit Sub\n"
    "  End If\n"
    "  v = objSheet.Cells(row, column).Value2\n"
    "  Select Case VarType(v)\n"
    "    Case 0, 1: objOut.WriteLine \"0\"\n"
    "    Case 2, 3, 4, 5, 6, 7, 14: objOut.WriteLine \"N\" & CStr(CDbl(v))\n"
    "    Case 11: If v Then objOut.WriteLine \"TTRUE\" Else objOut.WriteLine \"TFALSE\"\n"
    "    Case 10: objOut.WriteLine \"T\" & objSheet.Cells(row, column).Text\n"
    "    Case Else: objOut.WriteLine \"T\" & Replace(Replace(CStr(v), vbCr, \" \"), vbLf, \" \")\n"
    "  End Select\n"
    "End Sub\n";

std::string vbs_string(std::string_view text)
{
    std::string literal(1, '"');
    literal += double_quotes(text);
    literal += '"';
    return literal;
}

std::string read_script(const std::string& folder, const std::vector<std::string>& names,
                        const std::vector<cell_to_gather>& cells, const std::string& answers)
{
    std::string script = script_head;
    script += "Answers = " + vbs_string(answers) + "\n" + script_start;
    for (const auto& name : names) {
        const std::string path = platform::narrow_path(std::filesystem::absolute(std::filesystem::path(folder + name)));
        script += "If OpenBook(" + vbs_string(path) + ") Then\n";
        for (const auto& cell : cells)
            script += "  ReadCell " + vbs_string(cell.sheet) + ", " + std::to_string(cell.row) + ", " +
                      std::to_string(cell.column) + "\n";
        script += "  objBook.Close False\nEnd If\n";
    }
    script += "objXlApp.Quit\nobjOut.Close\n";
    return script;
}

gathered_value value_of_line(const std::string& line)
{
    gathered_value value;
    const std::string_view rest = std::string_view(line).substr(line.empty() ? 0 : 1);
    switch (line.empty() ? '0' : line[0]) {
    case 'N': {
        std::string number(rest);
        for (char& c : number)
            c = c == ',' ? '.' : c;
        value.what = gathered_value::kind::number;
        value.number = text_to_double(number);
        break;
    }
    case 'T':
        value.what = gathered_value::kind::text;
        platform::append_windows_1252_as_utf8(value.text, rest);
        break;
    case 'M': value.what = gathered_value::kind::no_sheet; break;
    default: break;
    }
    return value;
}

void skip_all(std::vector<gathered_workbook>& books, const std::string& reason)
{
    for (auto& book : books) {
        book.skipped = true;
        book.reason = reason;
        book.values.clear();
    }
}

}  // namespace

std::vector<gathered_workbook> read_workbooks(const std::string& folder, const std::vector<std::string>& names,
                                              const std::vector<cell_to_gather>& cells)
{
    std::vector<gathered_workbook> books(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        books[i].name = names[i];

    // The answers go into a temporary file of the run; the script beside the workbooks.
    std::string answers;
    std::FILE* reserved = platform::create_temporary_file(folder + "sheetcompare.txt", answers);
    if (reserved == nullptr) {
        skip_all(books, "no temporary file for Excel's answers");
        return books;
    }
    std::fclose(reserved);
    const std::string answers_path = platform::narrow_path(std::filesystem::absolute(std::filesystem::path(answers)));
    platform::text_writer script;
    const std::string script_path = folder + script_name;
    bool ran = false;
    if (script.open(script_path)) {
        script.write(read_script(folder, names, cells, answers_path));
        ran = script.commit() && run_workbook_script(script_path, answers) == host_result::written;
    }
    platform::text_reader in;
    in.set_utf8_lines(false);  // Excel writes them in the ANSI code page
    if (!ran || !in.open(answers)) {
        skip_all(books, "not read: the script host (Excel) failed");
    } else {
        std::string line;
        for (auto& book : books) {
            if (!in.read_line(line, 4096)) {
                book.skipped = true;
                book.reason = "not read: the script host (Excel) ended early";
                continue;
            }
            line = std::string(without_line_end(line, lone_line_end::removed));
            if (line.empty() || line[0] != 'W') {
                book.skipped = true;
                book.reason = line.size() > 1 ? line.substr(1) : "Excel cannot open it";
                continue;
            }
            for (std::size_t c = 0; c < cells.size(); ++c) {
                line.clear();
                in.read_line(line, 4096);
                book.values.push_back(value_of_line(std::string(without_line_end(line, lone_line_end::removed))));
            }
        }
        in.close();
    }
    platform::remove_file(answers);
    platform::forget_temporary_file(answers);
    return books;
}

}  // namespace tabulix::xlhost

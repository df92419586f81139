// Workbook scripts: the script-language programs that have the spreadsheet
// program make a workbook, and the run of the script host that carries one
// out. Every workbook script of the suite is written here: its start (the
// workbook made new or opened, the sheet to fill), its cell statements
// ("objXlSheet.Cells(ROW, COLUMN).Value = ..."), its end (the workbook saved
// and closed). The suite's own host (tools/xlhost) reads exactly these
// statements.
#pragma once

#include <string>
#include <string_view>

namespace tabulix {

// The workbook a script fills.
struct workbook_target {
    std::string path;  // the workbook; its double quotes are doubled in the script
    // Empty: a new workbook, its first sheet filled and saved under `path`
    // (which must then not exist). Otherwise the workbook at `path` is
    // opened, the sheet of this name filled and the workbook saved in place.
    std::string sheet_name;
};

// The script's first statements: the declarations, the workbook path, the
// spreadsheet program, the workbook and the sheet.
std::string workbook_script_start(const workbook_target& target);

// The script's last statements: the workbook saved (a new one with the first
// cell selected) and closed, the spreadsheet program and the script ended.
std::string_view workbook_script_end(const workbook_target& target);

// How a cell statement separates row and column: always by ", ", or (the
// exporters' measurement rows) by ", " in columns 1-9 and "," from column 10.
enum class cell_comma { blank, none_from_column_10 };

// A cell statement appended to `out`: the number text as a bare literal.
void append_number_cell(std::string& out, int row, int column, std::string_view number,
                        cell_comma comma = cell_comma::blank);
// A cell statement appended to `out`: the text as a string literal (double
// quotes doubled).
void append_text_cell(std::string& out, int row, int column, std::string_view text,
                      cell_comma comma = cell_comma::blank);

// How a run of the script host ended.
enum class host_result {
    written,        // the host ended with 0 and the workbook is there
    missing_sheet,  // the suite's host: the workbook has no sheet of the name asked for
    failed,         // any other end: not started, a failure, or no workbook left
};

// Runs the script with the script host and waits for it; its output is
// discarded and its input is empty. The host is the program that
// TABULIX_SCRIPT_HOST names, when set, given the script's path as its one
// argument; otherwise on Windows "cscript //nologo //B" on the script,
// elsewhere the suite's workbook host "xlhost" in the program folder. The
// script is removed afterwards; the host's exit code and the workbook it
// leaves at workbook_path tell whether it wrote the workbook. Nothing is
// printed.
host_result run_workbook_script(const std::string& script_path, const std::string& workbook_path);

// The exit code of the suite's workbook host when the script selects a sheet
// by a name the workbook does not have (any other failure: 1).
inline constexpr int script_host_missing_sheet = 2;

}  // namespace tabulix

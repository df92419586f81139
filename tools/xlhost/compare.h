// sheetcompare: the values of a few named cells gathered from every workbook
// of a folder, written as a semicolon table (sheetcompare.csv) and an HTML
// page with each column's statistics (sheetcompare.htm).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_names.h"
#include "platform/textfile.h"

namespace tabulix::xlhost {

// A cell to gather: "cell Messwerte!D5 Durchmesser" in sheetcompare.ini.
struct cell_to_gather {
    std::string sheet;      // Windows-1252
    std::string reference;  // "D5", as written
    int row = 0;
    int column = 0;
    std::string label;  // Windows-1252; the sheet and reference when the line names none
};

// The settings file that names the cells, in the folder of the workbooks.
inline constexpr const char* compare_settings_file = file_names::sheetcompare_settings;
inline constexpr const char* compare_table_file = file_names::sheetcompare_table;
inline constexpr const char* compare_report_file = file_names::sheetcompare_report;

// One line of the settings file or of the answers: "cell SHEET!CELL [LABEL]"
// (the key without regard to case; a sheet name with blanks in single quotes,
// 'Mess werte'!D5, a quote in it doubled). False with the reason when the
// line is no such line.
bool parse_cell_line(std::string_view line, cell_to_gather& cell, std::string& reason);

// Reads the cells of a settings file: blank lines and lines starting with ';'
// or '#' are passed over, every other line names a cell. False with a message
// ("FILE line N: REASON", or the file that cannot be read).
bool read_cells_to_gather(const std::string& path, std::vector<cell_to_gather>& cells, std::string& error);

// Asks for the cells on `prompts` and reads one per line ("SHEET!CELL
// [LABEL]") from standard input until an empty line or the end of the input;
// a line that names no cell is asked again.
std::vector<cell_to_gather> ask_cells_to_gather(std::FILE* prompts);

// What one cell of one workbook held.
struct gathered_value {
    enum class kind {
        empty,           // nothing in the cell
        number,          // number
        text,            // text, boolean or error value, in text
        not_calculated,  // a formula without a result the file can vouch for
        no_sheet,        // the workbook has no sheet of that name
    };
    kind what = kind::empty;
    double number = 0.0;
    std::string text;  // Windows-1252
};

// One workbook of the folder: its values, or why it was skipped.
struct gathered_workbook {
    std::string name;  // file name as the system gives it
    bool skipped = false;
    std::string reason;                  // why it was skipped
    std::vector<gathered_value> values;  // one per cell to gather
};

// The workbooks of a folder by name: .xlsx, .xlsm and .xls (without regard
// to case), apart from the lock files a spreadsheet program leaves ("~$...").
std::vector<std::string> workbooks_in_folder(const std::string& folder);

// Reads the cells of each workbook (folder: with its separator, or empty for
// the current folder). Defined per platform (workbook_cells_*.cpp).
std::vector<gathered_workbook> read_workbooks(const std::string& folder, const std::vector<std::string>& names,
                                              const std::vector<cell_to_gather>& cells);

// Marks each workbook whose bytes are those of an earlier one as skipped, a
// copy of that one (the exporters' workbooks qv2xls.xls and qv2excel.xls
// are copies of a numbered workbook).
void skip_copies(const std::string& folder, std::vector<gathered_workbook>& books);

// The whole run in the folder (with its separator, or empty for the current
// folder): cells from the settings file there, else asked for; every
// workbook read; table and report written together. False with the failure
// text (no cells, no workbook, a settings file or an output that fails).
bool compare_workbooks(const std::string& folder, std::vector<gathered_workbook>& books, std::string& error);

// The text of a value in the table and the report (decimal comma).
std::string value_text(const gathered_value& value);

// Column statistics over the numbers of a column.
struct column_summary {
    int n = 0;
    double mean = 0.0, s = 0.0, min = 0.0, max = 0.0;
    std::string most_common;  // the value text most workbooks share (the first of equals); "" when none
};
column_summary summarise_column(const std::vector<gathered_workbook>& books, std::size_t column);

// The table: a header row ("Workbook" and the labels), then one row per
// workbook read. Into the writer, which the caller commits.
void write_compare_table(platform::text_writer& out, const std::vector<cell_to_gather>& cells,
                         const std::vector<gathered_workbook>& books);
// The report: the same table with the statistics of each column below it,
// values that differ from their column's most common value highlighted, and
// the workbooks skipped with their reasons.
void write_compare_report(platform::text_writer& out, const std::string& folder,
                          const std::vector<cell_to_gather>& cells, const std::vector<gathered_workbook>& books);

}  // namespace tabulix::xlhost

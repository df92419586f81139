// The outputs of the statistics program: the semicolon table, the workbook
// script, the HTML report and the page of all values. Each writer writes its
// file beside its final name: the table and the pages go into the run's
// output set (put in place together at the end of the run), the script is
// renamed into place at once. False when writing fails (nothing of the file
// is then left).
#pragma once

#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tallybook/gather.h"
#include "export/statistics.h"

namespace tabulix::tallybook {

// The column titles of the statistics table.
inline constexpr const char* statistics_columns[] = {"number",    "measurement", "name", "n",   "nominal",
                                                     "upper tol", "lower tol",   "mean", "s",   "min",
                                                     "max",       "range",       "Cp",   "Cpk", "out of tol"};

// The texts of one characteristic's row, numbers written with `separator`
// (at most seven decimals; an empty text where there is no value).
std::vector<std::string> statistics_row(const characteristic& c, const summary& s, char separator);

// "tallybook.csv": with row_header, the column titles first; then one row per
// characteristic. Windows text, decimal comma.
bool write_csv(const std::string& path, const tally& t, const std::vector<summary>& summaries, bool row_header,
               platform::output_set& outputs);

// The workbook script: the statistics table (titles first with row_header)
// from row 1, then after an empty row the values, one row per protocol (its
// file name first) under a row of characteristic titles. The script saves
// the new workbook as workbook_path.
bool write_workbook_script(const std::string& script_path, const std::string& workbook_path, const tally& t,
                           const std::vector<summary>& summaries, bool row_header);

// "tallybook.htm": folder, date, protocols read and skipped, the statistics
// table and one chart pair per characteristic.
bool write_html_report(const std::string& path, const std::string& folder, const std::string& date, const tally& t,
                       const std::vector<summary>& summaries, platform::output_set& outputs);

// "tallybook_values.htm": every value with its characteristic and protocol file.
bool write_values_page(const std::string& path, const std::string& folder, const tally& t,
                       platform::output_set& outputs);

// Text for HTML: markup characters as entities, a line end as a blank. A file
// or folder name goes through the suite's name encoder as in tabread's table:
// on Linux a UTF-8 name is converted to Windows-1252 (the page's code page),
// a character it cannot hold becoming a numeric character reference.
std::string html_text(std::string_view text, bool file_name = false);

}  // namespace tabulix::tallybook

/*
 * Gathers the same cells from every workbook of a folder and writes them as a table and a page.
 * compare_workbooks drives the run: the cells come from the settings file or from prompts, both
 * through parse_cell_line, then the workbooks are read, copies are marked, and both outputs are
 * written and committed together. A skipped workbook stays in the list for the report, but its
 * values must not be indexed, so each loop over the values checks the flag first. value_text is
 * the common form of a value: it fills the table and also decides which values count as equal.
 */
#include "xlhost/compare.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "export/statistics.h"
#include "platform/charset.h"
#include "platform/local_text.h"
#include "platform/system.h"
#include "protocol/encoders.h"
#include "protocol/number_text.h"
#include "protocol/text.h"
#include "xlhost/cell_reference.h"

namespace tabulix::xlhost {

namespace {

std::string trimmed(std::string_view text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && is_white_space(text[from]))
        ++from;
    while (to > from && is_white_space(text[to - 1]))
        --to;
    return std::string(text.substr(from, to - from));
}

// The sheet name and the rest after its '!': 'Mess werte'!D5 or Messwerte!D5.
bool split_sheet(std::string_view text, std::string& sheet, std::string_view& rest)
{
    // The rest is a view into the caller's text, so that text has to outlive it. On false, the
    // sheet may be partly filled.
    sheet.clear();
    std::size_t i = 0;
    if (!text.empty() && text[0] == '\'') {
        for (i = 1; i < text.size(); ++i) {
            // Two quotes in a row stand for one quote in the name, and the extra ++i steps over
            // the second: 'Bob''s'!D5 gives the sheet Bob's and the rest D5. A lone quote ends the
            // name.
            if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
                sheet += '\'';
                ++i;
            } else if (text[i] == '\'') {
                break;
            } else {
                sheet += text[i];
            }
        }
        // i stands on the closing quote, or at the end of the text when there was none. The '!'
        // must follow directly.
        if (i >= text.size() || i + 1 >= text.size() || text[i + 1] != '!')
            return false;
        rest = text.substr(i + 2);
        return !sheet.empty();
    }
    const std::size_t bang = text.find('!');
    if (bang == std::string_view::npos || bang == 0)
        return false;
    const std::string_view name = text.substr(0, bang);
    // A blank before the '!' is accepted only within quotes; otherwise it could not be told from
    // the blank that separates the label.
    if (name.find_first_of(" \t") != std::string_view::npos)
        return false;
    sheet = std::string(name);
    rest = text.substr(bang + 1);
    return true;
}

// A text as one field of the table: in double quotes (doubled inside) when it
// holds the separator or a quote; line breaks become blanks.
std::string table_field(std::string_view text)
{
    std::string field;
    // Replacing line breaks keeps each workbook on one line of the table, since rows end at a line
    // feed. A CR LF pair becomes two blanks.
    for (char c : text)
        field += c == '\r' || c == '\n' ? ' ' : c;
    if (field.find_first_of(";\"") == std::string::npos)
        return field;
    // A field a;"b" is written as "a;""b""".
    std::string quoted = "\"";
    for (char c : field) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

// Text of a cell (UTF-8) in Windows-1252; a character the code page cannot hold becomes '?'.
std::string windows_text(std::string_view utf8)
{
    std::string converted;
    if (platform::utf8_line_to_windows_1252(utf8, converted))
        return converted;
    // When the conversion reports failure, the text is passed on byte for byte.
    return std::string(utf8);
}

// A file name in Windows-1252 for the table.
std::string name_text(std::string_view name)
{
    // Names are converted only where the system gives them in UTF-8; elsewhere they go through as
    // they are.
    return platform::names_are_utf8 ? windows_text(name) : std::string(name);
}

void append_escaped(std::string& out, std::string_view text)
{
    // Escaping goes into a string of its own, so the text already in out is not touched. The
    // function is also handed to the platform's markup helpers, which fixes its signature.
    std::string escaped;
    xml_escape(escaped, text);
    out += escaped;
}

void append_name(std::string& out, std::string_view name)
{
    platform::append_name_to_markup(out, name, append_escaped);
}

// A cell's text (UTF-8) in the page: Windows-1252, other characters as references.
void append_cell_text(std::string& out, std::string_view utf8)
{
    platform::append_utf8_name_to_markup(out, utf8, append_escaped);
}

// The decimal comma cannot clash with the table's separator, which is a semicolon.
std::string decimal(double x) { return decimal_text(x, decimal_comma); }

// The class names n, differs, ref and note are the ones write_compare_report puts into the markup;
// rename them in both places.
constexpr const char* style =
    "body{font-family:Arial,Helvetica,sans-serif;font-size:10pt;margin:1.5em;color:#111}\n"
    "h1{font-size:16pt;margin:0 0 .3em}h2{font-size:12pt;margin:1.2em 0 .4em}\n"
    "table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 5px}"
    "th{background:#e8e8e8}td.n{text-align:right}\n"
    "td.differs{background:#f4b6b6;font-weight:bold}tfoot td{background:#f4f4f4}"
    "span.ref{font-weight:normal;font-size:8pt}\n"
    ".note{font-size:9pt;color:#444}\n"
    "@page{size:A4;margin:12mm}@media print{body{margin:0;font-size:8pt}"
    "table{font-size:7pt}th,td{padding:1px 3px}}\n";

}  // namespace

bool parse_cell_line(std::string_view line, cell_to_gather& cell, std::string& reason)
{
    const std::string text = trimmed(line);
    // The key must be followed by a blank or tab, so a line holding just "cell" is refused here.
    const std::size_t key_end = text.find_first_of(" \t");
    if (key_end == std::string::npos || ascii_lowered(text.substr(0, key_end)) != "cell") {
        reason = "not \"cell SHEET!CELL [LABEL]\"";
        return false;
    }
    // Kept in a variable because after_sheet points into it until the label has been built.
    const std::string rest = trimmed(std::string_view(text).substr(key_end));
    std::string_view after_sheet;
    if (!split_sheet(rest, cell.sheet, after_sheet)) {
        reason = "no sheet name before '!'";
        return false;
    }
    const std::size_t reference_end = after_sheet.find_first_of(" \t");
    // Without a blank after the reference, reference_end is npos and substr takes the whole rest.
    cell.reference = std::string(after_sheet.substr(0, reference_end));
    if (!parse_cell_reference(cell.reference, cell.row, cell.column)) {
        reason = "\"" + cell.reference + "\" is no cell (such as D5)";
        return false;
    }
    cell.label = reference_end == std::string_view::npos ? std::string() : trimmed(after_sheet.substr(reference_end));
    // The default label is the sheet part as written, quotes and '!' included, plus the reference.
    // For "Messwerte!D5" the rest has 12 characters and after_sheet 2, so the first 10,
    // "Messwerte!", are joined with "D5".
    if (cell.label.empty())
        cell.label = rest.substr(0, rest.size() - after_sheet.size()) + cell.reference;
    return true;
}

bool read_cells_to_gather(const std::string& path, std::vector<cell_to_gather>& cells, std::string& error)
{
    cells.clear();
    platform::text_reader in;
    if (!in.open(path)) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (in.read_line(line, 1022)) {
        // Counted before blank and comment lines are passed over, so the number in a message
        // counts those lines too.
        ++number;
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#')
            continue;
        cell_to_gather cell;
        std::string reason;
        // The first bad line ends the reading, but cells of earlier lines remain in the vector;
        // callers have to go by the return value.
        if (!parse_cell_line(text, cell, reason)) {
            error = path + " line " + std::to_string(number) + ": " + reason;
            return false;
        }
        cells.push_back(std::move(cell));
    }
    // The loop also ends when a read fails, so this check keeps a partly read file from passing as
    // a complete one.
    if (in.failed()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

std::vector<cell_to_gather> ask_cells_to_gather(std::FILE* prompts)
{
    std::vector<cell_to_gather> cells;
    for (;;) {
        platform::put_own_text(prompts, "Cell to gather, such as \"Messwerte!D5 Durchmesser\" (empty: done): ");
        // The prompt has no line end, so it is flushed to be visible before the program waits for
        // the answer.
        std::fflush(prompts);
        std::string text;
        if (!platform::read_answer_line(stdin, text) || text.empty())
            break;
        // Sheet names and labels are Windows-1252 texts, as in the settings file.
        std::string converted;
        if (platform::utf8_line_to_windows_1252(text, converted))
            text = converted;
        cell_to_gather cell;
        std::string reason;
        // The key is put in front so that answers pass through the same parser as lines of the
        // settings file. A refused answer prints its reason, and the loop asks again.
        if (parse_cell_line("cell " + text, cell, reason))
            cells.push_back(std::move(cell));
        else
            platform::put_own_text(prompts, reason + "\n");
    }
    return cells;
}

std::vector<std::string> workbooks_in_folder(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be listed yields no names, which compare_workbooks then reports as
    // having no workbook.
    for (const std::string& name : platform::files_of_folder(folder).value_or(std::vector<std::string>())) {
        const std::string lower = ascii_lowered(name);
        // Tested on the name itself, before the extension, because a lock file carries the
        // extension of its workbook.
        if (name.starts_with("~$"))
            continue;
        if (lower.ends_with(".xlsx") || lower.ends_with(".xlsm") || lower.ends_with(".xls"))
            names.push_back(name);
    }
    return names;
}

// Numbers compare by this text, so two values that print alike count as the same. An empty cell
// gives an empty text.
std::string value_text(const gathered_value& value)
{
    switch (value.what) {
    case gathered_value::kind::number: return decimal(value.number);
    case gathered_value::kind::text: return windows_text(value.text);
    case gathered_value::kind::not_calculated: return "not calculated";
    case gathered_value::kind::no_sheet: return "no sheet";
    case gathered_value::kind::empty: break;
    }
    return {};
}

// Every workbook not skipped must hold a value at this column index; there is no range check.
column_summary summarise_column(const std::vector<gathered_workbook>& books, std::size_t column)
{
    column_summary sum;
    std::vector<double> numbers;
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    for (const auto& book : books) {
        if (book.skipped)
            continue;
        const gathered_value& v = book.values[column];
        if (v.what == gathered_value::kind::number)
            numbers.push_back(v.number);
        const std::string text = value_text(v);
        // The map sorts by text, so order keeps the sequence of first appearance, which settles
        // ties.
        if (counts[text]++ == 0)
            order.push_back(text);
    }
    // Only a strictly higher count replaces the choice. With the texts 1,5 / 2 / 2 / 1,5 both
    // occur twice, and 1,5 wins because it came first. If every text occurs once, most_common
    // stays empty.
    int best = 1;  // a value shared by two workbooks at least
    for (const auto& text : order) {
        if (counts[text] > best) {
            best = counts[text];
            sum.most_common = text;
        }
    }
    // The statistics of the numbers, as tallybook's of a characteristic (no limits).
    const summary stats = summarize(numbers, tolerance_limits{});
    // s is an optional value and becomes 0 here when missing; the report therefore goes by n to
    // decide whether to show it.
    sum.n = static_cast<int>(stats.n);
    sum.mean = stats.mean;
    sum.s = stats.s.value_or(0.0);
    sum.min = stats.min;
    sum.max = stats.max;
    return sum;
}

// Columns are matched by position alone: the values of a workbook must be in the order of the
// cells that form the header row.
void write_compare_table(platform::text_writer& out, const std::vector<cell_to_gather>& cells,
                         const std::vector<gathered_workbook>& books)
{
    std::string line = "Workbook";
    for (const auto& cell : cells) {
        line += ';';
        line += table_field(cell.label);
    }
    out.write(line + "\n");
    for (const auto& book : books) {
        if (book.skipped)
            continue;
        line = table_field(name_text(book.name));
        for (const auto& value : book.values) {
            line += ';';
            line += table_field(value_text(value));
        }
        out.write(line + "\n");
    }
}

void write_compare_report(platform::text_writer& out, const std::string& folder,
                          const std::vector<cell_to_gather>& cells, const std::vector<gathered_workbook>& books)
{
    // Counts the workbooks not skipped; the remainder of the list is the skipped count shown below
    // the heading.
    std::size_t read = 0;
    for (const auto& book : books)
        read += book.skipped ? 0 : 1;
    // The page declares windows-1252, so whatever is appended has to be in that code page or
    // written as character references.
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>Cells compared: ";
    append_name(html, folder);
    html += "</title>\n<style>\n";
    html += style;
    html += "</style>\n</head>\n<body>\n<h1>" + std::to_string(cells.size()) +
            (cells.size() == 1 ? " cell" : " cells") + " of " + std::to_string(read) +
            (read == 1 ? " workbook" : " workbooks") + "</h1>\n<p>Folder: <b>";
    append_name(html, folder);
    html += "</b><br>" + std::to_string(books.size() - read) + (books.size() - read == 1 ? " workbook" : " workbooks") +
            " skipped</p>\n<table>\n<thead><tr><th>Workbook</th>";
    for (const auto& cell : cells) {
        html += "<th>";
        append_escaped(html, cell.label);
        html += "<br><span class=\"ref\">";
        append_escaped(html, cell.sheet + "!" + cell.reference);
        html += "</span></th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    std::vector<column_summary> sums;
    // All columns are summarised before the first row is written, because highlighting needs the
    // most common value of the whole column.
    for (std::size_t c = 0; c < cells.size(); ++c)
        sums.push_back(summarise_column(books, c));
    for (const auto& book : books) {
        if (book.skipped)
            continue;
        html += "<tr><td>";
        append_name(html, book.name);
        html += "</td>";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const gathered_value& v = book.values[c];
            // An empty most_common means that no value to compare with was found, and nothing in
            // that column is highlighted.
            const bool differs = !sums[c].most_common.empty() && value_text(v) != sums[c].most_common;
            std::string classes = v.what == gathered_value::kind::number ? "n" : "";
            if (differs)
                classes += classes.empty() ? "differs" : " differs";
            html += classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
            // Text is taken from the value directly, not from value_text, which would already have
            // turned characters outside the code page into '?'. The comparison above still uses
            // value_text.
            if (v.what == gathered_value::kind::text)
                append_cell_text(html, v.text);
            else
                append_escaped(html, value_text(v));
            html += "</td>";
        }
        html += "</tr>\n";
    }
    html += "</tbody>\n<tfoot>\n";
    const char* rows[] = {"n", "mean", "s", "min", "max"};
    for (int r = 0; r < 5; ++r) {
        html += std::string("<tr><td>") + rows[r] + "</td>";
        for (const auto& sum : sums) {
            std::string text;
            // n is always shown. The other rows need at least one number, and s (row 2) needs two;
            // otherwise the cell stays blank instead of showing the default 0.
            if (r == 0)
                text = std::to_string(sum.n);
            else if (sum.n > 0 && (r != 2 || sum.n > 1))
                text = decimal(r == 1 ? sum.mean : r == 2 ? sum.s : r == 3 ? sum.min : sum.max);
            html += "<td class=\"n\">" + text + "</td>";
        }
        html += "</tr>\n";
    }
    html +=
        "</tfoot>\n</table>\n<p class=\"note\">Highlighted: values that differ from the value most workbooks "
        "share in their column. The statistics take the numbers of a column; \"not calculated\" is a formula "
        "whose result the workbook does not hold (open and save it in a spreadsheet program), \"no sheet\" "
        "a workbook without that sheet.</p>\n";
    if (read < books.size()) {
        html += "<h2>Workbooks skipped</h2>\n<table>\n<tr><th>workbook</th><th>reason</th></tr>\n";
        for (const auto& book : books) {
            if (!book.skipped)
                continue;
            html += "<tr><td>";
            append_name(html, book.name);
            html += "</td><td>";
            // A reason can contain a file name, as in "a copy of ...", so it is written the way
            // names are.
            append_name(html, book.reason);
            html += "</td></tr>\n";
        }
        html += "</table>\n";
    }
    html += "</body>\n</html>\n";
    out.write(html);
}

void skip_copies(const std::string& folder, std::vector<gathered_workbook>& books)
{
    // Holds the full contents of each distinct workbook until the function returns, so memory use
    // grows with the size of the folder. Later workbooks are compared with all of them.
    std::vector<std::pair<std::string, std::string>> seen;  // bytes, name
    for (auto& book : books) {
        if (book.skipped)
            continue;
        std::string bytes;
        // A file that cannot be read here keeps its values and is not recorded, so no later
        // workbook is called a copy of it.
        if (!platform::read_file_binary(folder + book.name, bytes))
            continue;
        const auto earlier = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == bytes; });
        if (earlier != seen.end()) {
            book.skipped = true;
            book.reason = "a copy of " + earlier->second;
            // From here on the workbook has no values, and only the skipped flag keeps other code
            // from indexing them.
            book.values.clear();
            continue;
        }
        seen.emplace_back(std::move(bytes), book.name);
    }
}

bool compare_workbooks(const std::string& folder, std::vector<gathered_workbook>& books, std::string& error)
{
    std::vector<cell_to_gather> cells;
    const std::string settings = folder + compare_settings_file;
    // An existing settings file settles the matter: if it names no cell, the run fails below
    // instead of asking.
    if (platform::file_exists(settings)) {
        if (!read_cells_to_gather(settings, cells, error))
            return false;
    } else {
        cells = ask_cells_to_gather(stdout);
    }
    if (cells.empty()) {
        error = std::string("no cells to gather: name them in ") + settings + " (cell SHEET!CELL LABEL)";
        return false;
    }
    const std::vector<std::string> names = workbooks_in_folder(folder);
    if (names.empty()) {
        error = "no workbook (.xlsx, .xlsm, .xls) in " +
                (folder.empty() ? platform::narrow_path(std::filesystem::current_path()) : folder);
        return false;
    }
    books = read_workbooks(folder, names, cells);
    // Must come before both outputs are written, so that a copied workbook is not counted twice in
    // the statistics and the most common value.
    skip_copies(folder, books);

    // Both writers finish into this one set, and the single commit comes last. Every earlier
    // failure returns without committing, so a table is not delivered without its report.
    platform::output_set outputs;
    platform::text_writer table, report;
    const std::string table_path = folder + compare_table_file, report_path = folder + compare_report_file;
    if (!table.open(table_path)) {
        error = "cannot create " + table_path;
        return false;
    }
    write_compare_table(table, cells, books);
    if (!table.finish(outputs)) {
        error = "cannot write " + table_path;
        return false;
    }
    if (!report.open(report_path)) {
        error = "cannot create " + report_path;
        return false;
    }
    // An empty folder stands for the current one. It works as a prefix for the paths above, but
    // the report needs a name to show, so the current path is filled in with its separator.
    const std::string shown_folder =
        folder.empty() ? platform::narrow_path(std::filesystem::current_path()) + platform::path_separator : folder;
    write_compare_report(report, shown_folder, cells, books);
    if (!report.finish(outputs)) {
        error = "cannot write " + report_path;
        return false;
    }
    std::string failed;
    if (!outputs.commit(failed)) {
        error = "cannot write " + failed;
        return false;
    }
    return true;
}

}  // namespace tabulix::xlhost

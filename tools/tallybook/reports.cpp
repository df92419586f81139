/*
 * Writes the semicolon table and the workbook script from the same row texts, which statistics_row
 * makes once with a decimal comma and once with a decimal point. The summaries run parallel to the
 * tally's characteristics: entry i of one belongs to entry i of the other, so callers must build
 * them in that order. The table is handed to the run's output set, while the script is committed
 * at once because the script host has to read it during the run.
 */
#include "tallybook/reports.h"

#include "export/workbook_script.h"
#include "platform/textfile.h"
#include "protocol/encoders.h"
#include "protocol/number_text.h"

namespace tabulix::tallybook {

namespace {

// A missing value becomes an empty text rather than no text, so the fields after it keep their
// columns.
std::string optional_decimal(const std::optional<double>& x, char separator)
{
    return x ? decimal_text(*x, separator) : std::string();
}

// Columns of the row texts that are numbers in a workbook.
bool is_text_column(std::size_t column) { return column == 2; }

}  // namespace

// The order must match statistics_columns, and the name must stay at index 2, where is_text_column
// expects it; a column moved here has to move in all three places.
std::vector<std::string> statistics_row(const characteristic& c, const summary& s, char separator)
{
    return {std::to_string(c.id.number),
            std::to_string(c.id.measurement),
            c.name,
            std::to_string(s.n),
            decimal_text(c.nominal, separator),
            decimal_text(c.up_tol, separator),
            decimal_text(c.low_tol, separator),
            decimal_text(s.mean, separator),
            optional_decimal(s.s, separator),
            decimal_text(s.min, separator),
            decimal_text(s.max, separator),
            decimal_text(s.range, separator),
            optional_decimal(s.cp, separator),
            optional_decimal(s.cpk, separator),
            std::to_string(c.out_of_tol)};
}

bool write_csv(const std::string& path, const tally& t, const std::vector<summary>& summaries, bool row_header,
               platform::output_set& outputs)
{
    platform::text_writer file;
    if (!file.open(path, platform::write_mode::replace_on_commit))
        return false;
    std::string line;
    if (row_header) {
        for (const char* title : statistics_columns) {
            line += title;
            line += ';';
        }
        // Each field added its own ';', so the last one is turned into the line end: "a;b;"
        // becomes "a;b" and a newline. This needs at least one field in the line.
        line.back() = '\n';
        file.write(line);
    }
    for (std::size_t i = 0; i < t.characteristics.size(); ++i) {
        line.clear();
        for (const std::string& field : statistics_row(t.characteristics[i], summaries[i], decimal_comma)) {
            line += field;
            line += ';';
        }
        line.back() = '\n';
        file.write(line);
    }
    return file.finish(outputs);
}

namespace {

// The cell statements of the workbook script, written into the script a
// cell at a time.
class cell_writer {
public:
    // Keeps a reference only, so the script's writer must outlive this object.
    explicit cell_writer(platform::text_writer& script) : script_(script) {}

    void number(int row, std::size_t column, const std::string& number)
    {
        // The buffer is a member so that its memory is reused from cell to cell; it has to be
        // emptied first because the cell functions append.
        text_.clear();
        append_number_cell(text_, row, static_cast<int>(column), number);
        script_.write(text_);
    }

    void text(int row, std::size_t column, std::string_view value)
    {
        text_.clear();
        append_text_cell(text_, row, static_cast<int>(column), value);
        script_.write(text_);
    }

private:
    platform::text_writer& script_;
    std::string text_;
};

// The statistics rows (after the title row when asked for); gives the last row written.
int write_statistics_cells(cell_writer& cells, const tally& t, const std::vector<summary>& summaries, bool row_header)
{
    // Rows and columns count from 1, so 0 means that nothing has been written yet; it is also the
    // result when there are neither titles nor characteristics.
    int row = 0;
    if (row_header) {
        ++row;
        for (std::size_t c = 0; c < std::size(statistics_columns); ++c)
            cells.text(row, c + 1, statistics_columns[c]);
    }
    for (std::size_t i = 0; i < t.characteristics.size(); ++i) {
        ++row;
        const auto fields = statistics_row(t.characteristics[i], summaries[i], decimal_point);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (is_text_column(c))
                cells.text(row, c + 1, fields[c]);
            else if (!fields[c].empty())
                cells.number(row, c + 1, fields[c]);
        }
    }
    return row;
}

// The values from row `row` on: a title row, then one row per protocol; a
// characteristic found twice in one protocol shows its first value there.
void write_value_cells(cell_writer& cells, const tally& t, int row)
{
    cells.text(row, 1, "file");
    for (std::size_t i = 0; i < t.characteristics.size(); ++i) {
        const characteristic& c = t.characteristics[i];
        // Column 1 holds the file names, so characteristic i goes to column i + 2, here and for
        // its values below.
        cells.text(row, i + 2, std::to_string(c.id.number) + "/" + std::to_string(c.id.measurement) + " " + c.name);
    }
    for (std::size_t p = 0; p < t.protocols.size(); ++p)
        cells.text(row + 1 + static_cast<int>(p), 1, t.protocols[p]);
    for (std::size_t i = 0; i < t.characteristics.size(); ++i) {
        const characteristic& c = t.characteristics[i];
        // The largest size_t equals no protocol index, so the first value is never taken for a
        // repeat.
        std::size_t previous = static_cast<std::size_t>(-1);
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            // Comparing with the previous index alone is enough as long as the values of one
            // protocol stand next to each other. Values from protocols 0, 0 and 2 fill the rows of
            // 0 and 2; the second value is passed over and the row of protocol 1 stays blank in
            // this column.
            const std::size_t p = c.protocol_of(k);
            if (p == previous)
                continue;
            previous = p;
            cells.number(row + 1 + static_cast<int>(p), i + 2, decimal_text(c.values[k], decimal_point));
        }
    }
}

}  // namespace

bool write_workbook_script(const std::string& script_path, const std::string& workbook_path, const tally& t,
                           const std::vector<summary>& summaries, bool row_header)
{
    platform::text_writer script;
    if (!script.open(script_path, platform::write_mode::replace_on_commit))
        return false;
    const workbook_target target = {.path = workbook_path, .sheet_name = {}};  // a new workbook
    script.write(workbook_script_start(target));
    cell_writer cells(script);
    const int last_row = write_statistics_cells(cells, t, summaries, row_header);
    // The added 2 leaves one row empty: with titles and three characteristics the last row is 4,
    // the value titles go to row 6 and the first protocol to row 7.
    write_value_cells(cells, t, last_row + 2);
    script.write(workbook_script_end(target));
    return script.commit();
}

}  // namespace tabulix::tallybook

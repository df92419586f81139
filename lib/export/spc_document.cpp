/*
 * Gathers a protocol's measurement rows and header values while it is walked, and turns such rows
 * into a document with one value set. The reader hands its work to the walk as callbacks: the line
 * callback feeds the header reader and keeps the nominal's form in members, which the row callback
 * then stores with the row. A measurement line must therefore arrive before its row, and reset()
 * must run between protocols.
 */
#include "export/spc_document.h"

#include <map>

#include "platform/system.h"
#include "protocol/classify.h"
#include "protocol/fields.h"

namespace tabulix {

void nominal_form(std::string_view line, bool& angle, int& decimals)
{
    const int form = angle_line_form(line);
    angle = form > 0;
    if (angle) {
        decimals = form == 2 ? 5 : 4;
        return;
    }
    const std::string_view token = field_token(line, 6, 20);
    const std::size_t point = token.find('.');
    // Trailing zeros count as decimals: "12.500" has six characters and its point at 2, so 6 - 2 -
    // 1 = 3; "12" gives 0.
    decimals = point == std::string_view::npos ? 0 : static_cast<int>(token.size() - point - 1);
}

// The callbacks capture `this` and the header reader keeps a reference to `labels`, so the reader
// must stay where it was built and the labels must outlive it.
spc_protocol_reader::spc_protocol_reader(const header_labels& labels, int write_unnumbered_rows) : header_(labels)
{
    settings_.header_lines = 0;
    settings_.write_unnumbered_rows = write_unnumbered_rows;
    settings_.read_labels = true;
    settings_.separator = decimal_point;
    // As the table and the statistics name it: the element text loses its
    // last character.
    settings_.element_text = [](std::string& element) {
        // A text of one character stays whole, so the name never becomes empty here, and
        // pop_back() is not called on an empty string.
        if (element.size() > 1)
            element.pop_back();
    };
    settings_.line_read = [this](int kind, std::string_view line) {
        header_.line(kind, line);
        if (kind == line_measurement)
            nominal_form(line, angle_, decimals_);
    };
    settings_.row = [this](const protocol_row& row, const row_texts&) {
        // Slots left from an earlier protocol are filled again before the vector grows.
        if (count_ == rows_.size())
            rows_.emplace_back();
        fill_spc_row(rows_[count_++], row, angle_, decimals_);
    };
}

// The slot may still hold a row of an earlier protocol, so a field not assigned here would keep
// its old value.
void fill_spc_row(spc_row& r, const protocol_row& row, bool angle, int decimals)
{
    r.key.number = row.number;
    r.key.measurement = row.measurement;
    r.key.label = row.label;
    r.element_text = row.mass_named;
    r.nominal = row.nominal;
    r.up_tol = row.up_tol;
    r.low_tol = row.low_tol;
    r.value = row.value;
    r.angle = angle;
    r.decimals = decimals;
}

void spc_protocol_reader::reset()
{
    header_.reset();
    // The old rows stay in the vector, so only row_count(), not rows().size(), tells how many
    // belong to the current protocol.
    count_ = 0;
}

spc_document single_protocol_document(const std::vector<spc_row>& rows, std::size_t row_count,
                                      const header_values& header, const std::string& date_time)
{
    spc_document document;
    document.part = header;
    spc_value_set set;
    set.header = header;
    set.date_time = date_time;
    std::map<characteristic_key, std::size_t> seen;
    for (std::size_t r = 0; r < row_count; ++r) {
        const spc_row& row = rows[r];
        // A repeated key adds neither a characteristic nor a value, which keeps both lists equally
        // long and matched by index.
        if (!seen.try_emplace(row.key, document.characteristics.size()).second)
            continue;
        spc_characteristic c;
        c.key = row.key;
        c.description = characteristic_name(row.element_text, row.key.label);
        c.nominal = row.nominal;
        c.up_tol = row.up_tol;
        c.low_tol = row.low_tol;
        c.angle = row.angle;
        c.decimals = row.decimals;
        document.characteristics.push_back(std::move(c));
        set.values.push_back({row.value, true, limits_of(row.nominal, row.up_tol, row.low_tol).out(row.value)});
    }
    document.value_sets.push_back(std::move(set));
    return document;
}

std::string measurement_date_time(const header_values& header, const std::string& fallback_path)
{
    std::string text = header_date_time(header);
    if (!text.empty())
        return text;
    // Reached only without a readable header date; a date without a time already came back with
    // 00:00:00.
    std::tm local{};
    if (platform::file_modification_time(fallback_path, local))
        return date_time_text(local);
    return {};
}

}  // namespace tabulix

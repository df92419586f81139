#include "tabread/record.h"

#include <array>
#include <cstring>
#include <iterator>
#include <span>

#include "platform/local_text.h"
#include "protocol/text.h"
#include "tabread/settings.h"

namespace tabulix::tabread {

namespace {

// The entities of the cell encoding, and for each byte the number of its
// entity (0: the byte stays).
constexpr std::string_view entity_texts[] = {
    "", "&nbsp;", "&quot;", "&amp;", "&lt;", "&gt;", "&deg;", "&plusmn;", "&micro;", "&Oslash;", "&szlig;", "&oslash;",
};
constexpr std::array<unsigned char, 256> entity_of = [] {
    std::array<unsigned char, 256> table{};
    const unsigned char bytes[] = {0x20, 0x22, 0x26, 0x3C, 0x3E, 0xB0, 0xB1, 0xB5, 0xD8, 0xDF, 0xF8};
    for (unsigned char n = 0; n < std::size(bytes); ++n)
        table[bytes[n]] = static_cast<unsigned char>(n + 1);
    return table;
}();

// The entity texts padded to eight bytes, and their lengths: each is copied
// with one fixed-size move.
constexpr std::size_t entity_room = 8;
constexpr auto padded_entities = [] {
    std::array<std::array<char, entity_room>, std::size(entity_texts)> padded{};
    for (std::size_t e = 0; e < std::size(entity_texts); ++e)
        for (std::size_t k = 0; k < entity_texts[e].size(); ++k)
            padded[e][k] = entity_texts[e][k];
    return padded;
}();

// Encodes text into a stack block that goes to `out` whenever it is full and
// once at the end: one append per cell, not one per entity.
class encoded_block {
public:
    explicit encoded_block(std::string& out) : out_(out) {}
    ~encoded_block() { out_.append(bytes_, used_); }
    encoded_block(const encoded_block&) = delete;
    encoded_block& operator=(const encoded_block&) = delete;

    void plain(std::string_view text)
    {
        if (text.size() > sizeof bytes_ - used_) {
            out_.append(bytes_, used_);
            used_ = 0;
            if (text.size() > sizeof bytes_) {
                out_.append(text);
                return;
            }
        }
        std::memcpy(bytes_ + used_, text.data(), text.size());
        used_ += text.size();
    }

    void encoded(std::string_view text)
    {
        for (const char c : text) {
            if (used_ > sizeof bytes_ - entity_room) {
                out_.append(bytes_, used_);
                used_ = 0;
            }
            const unsigned char entity = entity_of[static_cast<unsigned char>(c)];
            if (entity == 0) {
                bytes_[used_++] = c;
            } else {
                std::memcpy(bytes_ + used_, padded_entities[entity].data(), entity_room);
                used_ += entity_texts[entity].size();
            }
        }
    }

private:
    std::string& out_;
    char bytes_[512];
    std::size_t used_ = 0;
};

// Appends the text with the HTML entities of the cell encoding.
void append_encoded(std::string& out, std::string_view text)
{
    encoded_block block(out);
    block.encoded(text);
}

void append_cell(std::string& out, std::string_view text)
{
    encoded_block block(out);
    block.plain("<td>");
    block.encoded(text);
    block.plain("</td>");
}

// The text a column shows in a data row.
std::string_view column_text(const table_output& out, const tabread_settings& settings, const column_slot& slot)
{
    if (slot.search_index >= 1 && slot.search_index <= search_entry_count)
        return settings.table.search.entries[static_cast<std::size_t>(slot.search_index) - 1].found_line;
    const table_record& r = out.record;
    switch (static_cast<record_field>(slot.field)) {
    case record_field::none: return {};
#define TABREAD_RECORD_TEXT(key) \
    case record_field::key: return r.key;
        TABREAD_COLUMN_KEYS(TABREAD_RECORD_TEXT)
#undef TABREAD_RECORD_TEXT
    }
    return {};
}

// A cell of a file or folder name, which seldom changes: encoded again only
// when it did. The name in its display form (a Linux name converted from UTF-8).
void append_name_once(std::string& out, const std::string& text, table_output::encoded_text& cell)
{
    if (cell.source != text || (cell.html.empty() && !text.empty())) {
        cell.source = text;
        cell.html.clear();
        platform::append_name_to_markup(cell.html, text, append_encoded);
    }
    out += "<td>";
    out += cell.html;
    out += "</td>";
}

// A cell of at least this many bytes (a tolerance text, an element text, a
// found line) mostly repeats the one of the row before: its encoding is kept
// per column and made again only when its text changed.
constexpr std::size_t long_cell = 24;

void append_cell_once(std::string& out, std::string_view text, table_output::encoded_text& cell)
{
    if (cell.source != text) {
        cell.source.assign(text);
        cell.html.clear();
        append_cell(cell.html, text);
    }
    out += cell.html;
}

// Columns 1 to the column count.
std::span<const column_slot> used_columns(const tabread_settings& settings)
{
    return std::span<const column_slot>(settings.table.columns)
        .first(static_cast<std::size_t>(settings.table.column_count));
}

bool holds_non_blank(std::string_view text) { return text.find_first_not_of(' ') != std::string_view::npos; }

}  // namespace

void encode_cell(std::string& dest, std::string_view text)
{
    std::string encoded;
    append_encoded(encoded, text);
    dest = std::move(encoded);
}

void write_header_row(table_output& out, const tabread_settings& settings)
{
    out.html += "<tr>";
    std::string header;
    for (const column_slot& slot : used_columns(settings)) {
        header.clear();
        for (char c : slot.header) {
            if (c != '\n')
                header += c;
        }
        append_cell(out.html, header);
    }
    out.html += "</tr>\n";
}

void write_paragraph(table_output& out, std::string_view line)
{
    out.html += "<p>";
    if (line.size() > 1)
        append_encoded(out.html, line.substr(0, line.size() - 1));
    out.html += "</p>\n";
}

void advance_row_number(table_output& out)
{
    ++out.row_counter;
    out.record.count = std::to_string(out.row_counter);
}

void write_data_row(table_output& out, const tabread_settings& settings, bool quartis_row)
{
    form_snbulle(out.record.snbulle, out.record, settings.sn_bulle_art, quartis_row);
    first_digit_run(out.record.input2sn, out.record.inputfile);
    out.html += "<tr>";
    std::size_t index = 0;
    for (const column_slot& slot : used_columns(settings)) {
        if (slot.search_index == 0 && slot.field == static_cast<int>(record_field::inputfile)) {
            append_name_once(out.html, out.record.inputfile, out.inputfile_cell);
        } else if (slot.search_index == 0 && slot.field == static_cast<int>(record_field::pathstring)) {
            append_name_once(out.html, out.record.pathstring, out.pathstring_cell);
        } else {
            const std::string_view text = column_text(out, settings, slot);
            if (text.size() >= long_cell)
                append_cell_once(out.html, text, out.long_cells[index]);
            else
                append_cell(out.html, text);
        }
        ++index;
    }
    out.html += "</tr>\n";
}

void first_digit_run(std::string& dest, std::string_view name)
{
    std::size_t start = 0;
    while (start < name.size() && !is_digit_char(name[start]))
        ++start;
    std::size_t end = start;
    while (end < name.size() && is_digit_char(name[end]))
        ++end;
    dest.assign(name.substr(start, end - start));
}

void form_snbulle(std::string& dest, const table_record& record, int style, bool quartis_row)
{
    const std::string_view number = record.number;
    if (style == 0) {
        const std::size_t underscore = number.find('_');
        if (holds_non_blank(record.mass_named))
            dest.assign(record.mass_named);
        else if (underscore != std::string_view::npos)
            dest.assign(number.substr(0, underscore));
        else if (quartis_row)
            dest.assign(number);
        else
            dest.clear();
        return;
    }
    if (!quartis_row) {
        dest.assign(record.mass_named);
        return;
    }
    std::size_t digits = 0;
    while (digits < number.size() && is_digit_char(number[digits]))
        ++digits;
    dest.assign(number.substr(0, digits));
}

}  // namespace tabulix::tabread

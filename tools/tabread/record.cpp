#include "record.h"

#include <array>
#include <cstring>
#include <iterator>
#include <span>

#include "platform/local_text.h"
#include "protocol/text.h"
#include "settings.h"

namespace tabulix::tabread {

namespace {

// The entities of the cell encoding, and for each byte the number of its
// entity (0: the byte stays).
constexpr std::string_view entity_texts[] = {
    "",        "&nbsp;",   "&quot;",  "&amp;",   "&lt;",    "&gt;",
    "&deg;",   "&plusmn;", "&micro;", "&Oslash;", "&szlig;", "&oslash;",
};
constexpr std::array<unsigned char, 256> entity_of = [] {
    std::array<unsigned char, 256> table{};
    const unsigned char bytes[] = {0x20, 0x22, 0x26, 0x3C, 0x3E, 0xB0, 0xB1, 0xB5, 0xD8, 0xDF, 0xF8};
    for (unsigned char n = 0; n < std::size(bytes); ++n)
        table[bytes[n]] = static_cast<unsigned char>(n + 1);
    return table;
}();

// Appends the text with the HTML entities of the cell encoding.
void append_encoded(std::string& out, std::string_view text)
{
    std::size_t run = 0;  // start of the bytes not yet appended
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char entity = entity_of[static_cast<unsigned char>(text[i])];
        if (entity == 0)
            continue;
        out.append(text.data() + run, i - run);
        out.append(entity_texts[entity]);
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

void append_cell(std::string& out, std::string_view text)
{
    // A cell without bytes to encode (most are) goes in with one append.
    char cell[128];
    if (text.size() <= sizeof cell - 9) {
        char* p = cell;
        std::memcpy(p, "<td>", 4);
        p += 4;
        for (char c : text) {
            if (entity_of[static_cast<unsigned char>(c)] != 0) {
                out += "<td>";
                append_encoded(out, text);
                out += "</td>";
                return;
            }
            *p++ = c;
        }
        std::memcpy(p, "</td>", 5);
        out.append(cell, static_cast<std::size_t>(p + 5 - cell));
        return;
    }
    out += "<td>";
    append_encoded(out, text);
    out += "</td>";
}

// The text a column shows in a data row.
std::string_view column_text(const table_output& out, const tabread_settings& settings,
                             const column_slot& slot)
{
    if (slot.search_index >= 1 && slot.search_index <= search_entry_count)
        return settings.table.search.entries[static_cast<std::size_t>(slot.search_index) - 1].found_line;
    const table_record& r = out.record;
    switch (static_cast<record_field>(slot.field)) {
    case record_field::none: return {};
    case record_field::count: return r.count;
    case record_field::number: return r.number;
    case record_field::measurement: return r.measurement;
    case record_field::nominal: return r.nominal;
    case record_field::value: return r.value;
    case record_field::up_tol: return r.up_tol;
    case record_field::low_tol: return r.low_tol;
    case record_field::diff: return r.diff;
    case record_field::out_tol: return r.out_tol;
    case record_field::element1: return r.element1;
    case record_field::spannweite1: return r.spannweite1;
    case record_field::element2: return r.element2;
    case record_field::spannweite2: return r.spannweite2;
    case record_field::mass_named: return r.mass_named;
    case record_field::prozent: return r.prozent;
    case record_field::points1: return r.points1;
    case record_field::points2: return r.points2;
    case record_field::bezug1: return r.bezug1;
    case record_field::bezug2: return r.bezug2;
    case record_field::element_art1: return r.element_art1;
    case record_field::element_art2: return r.element_art2;
    case record_field::element_name1: return r.element_name1;
    case record_field::element_name2: return r.element_name2;
    case record_field::toleranz_art: return r.toleranz_art;
    case record_field::wirklaenge1: return r.wirklaenge1;
    case record_field::wirklaenge2: return r.wirklaenge2;
    case record_field::toleranz_feld: return r.toleranz_feld;
    case record_field::pre_dat: return r.pre_dat;
    case record_field::inputfile: return out.inputfile;
    case record_field::pathstring: return out.pathstring;
    case record_field::input2sn: return out.input2sn;
    case record_field::snbulle: return out.snbulle;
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

// Columns 1 to the column count.
std::span<const column_slot> used_columns(const tabread_settings& settings)
{
    return std::span<const column_slot>(settings.table.columns)
        .first(static_cast<std::size_t>(settings.table.column_count));
}

bool holds_non_blank(std::string_view text)
{
    return text.find_first_not_of(' ') != std::string_view::npos;
}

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
    form_snbulle(out.snbulle, out.record, settings.sn_bulle_art, quartis_row);
    first_digit_run(out.input2sn, out.inputfile);
    out.html += "<tr>";
    for (const column_slot& slot : used_columns(settings)) {
        if (slot.search_index == 0 && slot.field == static_cast<int>(record_field::inputfile))
            append_name_once(out.html, out.inputfile, out.inputfile_cell);
        else if (slot.search_index == 0 && slot.field == static_cast<int>(record_field::pathstring))
            append_name_once(out.html, out.pathstring, out.pathstring_cell);
        else
            append_cell(out.html, column_text(out, settings, slot));
    }
    out.html += "</tr>\n";
}

void first_digit_run(std::string& dest, std::string_view name)
{
    std::size_t start = 0;
    while (start < name.size() && is_digit_char(name[start]) == 0)
        ++start;
    std::size_t end = start;
    while (end < name.size() && is_digit_char(name[end]) == 1)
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
    while (digits < number.size() && is_digit_char(number[digits]) == 1)
        ++digits;
    dest.assign(number.substr(0, digits));
}

}  // namespace tabulix::tabread

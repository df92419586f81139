/*
 * Reads VDA-FS lines as records, takes the numbers out of them and builds output records and table
 * rows. record_reader::read hands out lines without their line end and carries a flag from call to
 * call; the other functions keep no state. The parsers report no error, so the caller has to pick
 * the right one, by is_element_header, holds_point_statement and its own count of pending points.
 */
#include "vda/records.h"

#include <climits>
#include <cstdio>

#include "protocol/number_text.h"
#include "protocol/text.h"

namespace tabulix::vda {

namespace {

// The keywords are searched with exactly one blank before the slash; "MDI/" is not found.
constexpr std::string_view mdi_keyword = "MDI /";
constexpr std::string_view pset_keyword = "PSET /";
constexpr std::string_view point_keyword = "POINT /";

bool holds(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// The run of digits starting at `pos`, 0 when there is none; clamped to INT_MAX.
int digits_value(std::string_view text, std::size_t pos)
{
    long long value = 0;
    for (; pos < text.size() && is_digit_char(text[pos]); ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Clamping after every digit keeps the next value * 10 + 9 far inside long long, however
        // long the run.
        if (value > INT_MAX)
            value = INT_MAX;
    }
    return static_cast<int>(value);
}

// Reads the leading number of each of the first `count` comma-separated fields.
void read_fields(std::string_view text, double* values, int count)
{
    for (int n = 0; n < count; ++n) {
        std::size_t comma = text.find(',');
        values[n] = text_to_double(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(comma + 1);
        }
    }
}

}  // namespace

bool record_reader::read(std::string& line)
{
    for (;;) {
        if (!reader_.read_line(line, record_read_chars))
            return false;
        // Taken before split_ is set anew: whether the previous piece filled the limit without
        // reaching its line end.
        bool was_split = split_;
        bool ends_line = line.back() == '\n';
        // Tested before the line end is removed. The rest of a longer line comes back as a further
        // record.
        split_ = !ends_line && line.size() == record_read_chars;
        if (ends_line)
            line.pop_back();
        // The line end of a line of exactly full length arrives alone: it ends
        // the line already taken, not a new one.
        if (was_split && ends_line && line.empty())
            continue;
        return true;
    }
}

std::string_view record_text(std::string_view line) { return line.substr(0, record_text_columns); }

std::string sequence_field(int number) { return zero_padded(number, 8); }

std::string format_record(std::string_view text, int number)
{
    std::string record(text);
    // Pads but does not cut: a text beyond record_text_columns would push the sequence field to
    // the right, so copied lines go through record_text first.
    if (record.size() < record_text_columns)
        record.append(record_text_columns - record.size(), ' ');
    record += sequence_field(number);
    return record;
}

bool is_element_header(std::string_view line) { return holds(line, mdi_keyword) || holds(line, pset_keyword); }

bool holds_point_statement(std::string_view line) { return holds(line, point_keyword); }

element_header parse_element_header(std::string_view line)
{
    element_header header;
    header.kind = holds(line, mdi_keyword) ? element_kind::mdi : element_kind::pset;
    char letter = header.kind == element_kind::mdi ? 'M' : 'P';
    // "AM12 = MDI / 3," gives the prefix "A", number 12 and count 3.
    std::size_t at = line.find(letter);
    if (at != std::string_view::npos) {
        header.name_prefix = std::string(line.substr(0, at));
        header.number = digits_value(line, at + 1);
    }
    std::size_t slash = line.find('/');
    if (slash != std::string_view::npos) {
        std::size_t pos = slash + 1;
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        header.point_count = digits_value(line, pos);
    }
    return header;
}

vda_point parse_point_line(std::string_view line, element_kind kind)
{
    double values[6] = {};
    // A PSET line has three coordinates; reading on could take the sequence field behind a third
    // comma for a vector component.
    read_fields(line, values, kind == element_kind::mdi ? 6 : 3);
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

point_statement parse_point_statement(std::string_view line)
{
    point_statement statement;
    std::size_t p = line.find('P');
    if (p != std::string_view::npos) {
        if (p > 1)
            statement.element = text_to_int(line.substr(1, p - 1));
        std::size_t equals = line.find('=', p + 1);
        // In "E12P3 = POINT / 1,2,3" P stands at 3 and = at 6, so the element is read from "12"
        // and the point from "3 ".
        statement.point = text_to_int(line.substr(p + 1, equals == std::string_view::npos ? equals : equals - p - 1));
    }
    std::size_t keyword = line.find(point_keyword);
    if (keyword != std::string_view::npos) {
        double values[3] = {};
        read_fields(line.substr(keyword + point_keyword.size()), values, 3);
        statement.point_values = {values[0], values[1], values[2]};
    }
    return statement;
}

std::string format_coordinate(double value)
{
    // The largest double needs 309 digits before the point, so 400 characters hold any value. The
    // width 10 is a minimum: 1.5 becomes 1.5000 behind four blanks.
    char text[400];
    std::snprintf(text, sizeof text, "%10.4f", value);
    return text;
}

std::string point_table_head()
{
    return "<table>\n"
           "<tr><td>Element</td><td>Point</td><td>X</td><td>Y</td><td>Z</td>"
           "<td>vx</td><td>vy</td><td>vz</td></tr>\n";
}

std::string point_table_row(int element, int point, const vda_point& p, bool with_vector)
{
    std::string row = "<tr><td>" + std::to_string(element) + "</td><td>" + std::to_string(point) + "</td>";
    for (double v : {p.x, p.y, p.z})
        row += "<td>" + decimal_text(v, decimal_comma) + "</td>";
    // Without a vector the cells stay but are empty, so that each row fills the eight columns of
    // the head.
    for (double v : {p.i, p.j, p.k})
        row += "<td>" + (with_vector ? decimal_text(v, decimal_comma) : std::string()) + "</td>";
    row += "</tr>\n";
    return row;
}

std::string point_table_end() { return "</table>\n"; }

}  // namespace tabulix::vda

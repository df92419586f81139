/*
 * Writes one protocol row, either as an XML dataline or as the cells of one worksheet row in a
 * script. Integers come straight from the row, while the measured values come as ready-made texts.
 * Nothing is remembered between calls: each writer takes the previous count or row, adds one and
 * returns it, and the caller has to hand that result to the next call.
 */
#include "export/row_writers.h"

#include <charconv>
#include <string>
#include <string_view>

#include "export/workbook_script.h"

namespace tabulix {

namespace {

// An element line of a dataline with its CR LF.
void append_xml_element(std::string& out, std::string_view tag, std::string_view value)
{
    // The value goes out as it stands, so markup characters must be escaped before the call.
    out += "       <";
    out += tag;
    out += '>';
    out += value;
    out += "</";
    out += tag;
    out += ">\r\n";
}

void append_xml_element(std::string& out, std::string_view tag, int value)
{
    // Room enough for a 32-bit int, at most 11 characters with the sign. to_chars writes no
    // terminating zero, so the length comes from the end pointer.
    char digits[16];
    append_xml_element(
        out, tag,
        std::string_view(digits,
                         static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
}

}  // namespace

int write_xml_dataline(platform::text_writer& file, const protocol_row& row, const row_texts& texts, int previous_count)
{
    const int count = previous_count + 1;
    // Straight into the file's block, with CR LF line ends (an escaped
    // element text holds no line end).
    std::string& out = file.block();
    out += "    <dataline>\r\n";
    append_xml_element(out, "number", row.number);
    append_xml_element(out, "measurement", row.measurement);
    append_xml_element(out, "nominal", texts.nominal);
    append_xml_element(out, "value", texts.value);
    append_xml_element(out, "up_tol", texts.up_tol);
    append_xml_element(out, "low_tol", texts.low_tol);
    append_xml_element(out, "diff", texts.diff);
    append_xml_element(out, "out_tol", texts.out_tol);
    append_xml_element(out, "element1", row.element1);
    append_xml_element(out, "spannweite1", texts.spannweite1);
    append_xml_element(out, "element2", row.element2);
    append_xml_element(out, "spannweite2", texts.spannweite2);
    append_xml_element(out, "mass_named", row.mass_named);
    append_xml_element(out, "count", count);
    out += "    </dataline>\r\n";
    // Called once, after the whole dataline has been appended.
    file.block_appended();
    return count;
}

int write_vbs_cells(platform::text_writer& file, const protocol_row& row, const row_texts& texts, int previous_row)
{
    // A previous row of 4 fills row 5, columns 1 to 13.
    const int r = previous_row + 1;
    constexpr cell_comma comma = cell_comma::none_from_column_10;
    std::string out;
    append_number_cell(out, r, 1, std::to_string(row.number), comma);
    append_number_cell(out, r, 2, std::to_string(row.measurement), comma);
    append_number_cell(out, r, 3, texts.nominal, comma);
    append_number_cell(out, r, 4, texts.value, comma);
    append_number_cell(out, r, 5, texts.up_tol, comma);
    append_number_cell(out, r, 6, texts.low_tol, comma);
    append_number_cell(out, r, 7, texts.diff, comma);
    append_number_cell(out, r, 8, texts.out_tol, comma);
    append_number_cell(out, r, 9, std::to_string(row.element1), comma);
    append_number_cell(out, r, 10, texts.spannweite1, comma);
    append_number_cell(out, r, 11, std::to_string(row.element2), comma);
    append_number_cell(out, r, 12, texts.spannweite2, comma);
    // The only cell written as text; the twelve before it are number cells, even where they start
    // from a string.
    append_text_cell(out, r, 13, row.mass_named, comma);
    // The thirteen cells are gathered first and reach the file in a single write.
    file.write(out);
    return r;
}

}  // namespace tabulix

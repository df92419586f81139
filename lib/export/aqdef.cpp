// The AQDEF writer of spc_writers.h.
#include <string>

#include "export/spc_writers.h"
#include "protocol/number_text.h"

namespace tabulix {

namespace {

constexpr char field_separator = '\x14';           // between the fields of one characteristic's value
constexpr char characteristic_separator = '\x0F';  // between the characteristics of a value set

// A text field: its control characters, which would end or split a line, left out.
void put_text(std::string& out, std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
}

void put_number(std::string& out, double x, std::string& buffer)
{
    format_decimal(buffer, x, decimal_point);
    out += buffer;
}

// "KEY TEXT" or "KEY/i TEXT" (index i above 0) and a line end; nothing for
// an empty text.
void put_field(std::string& out, const char* key, std::size_t index, std::string_view text)
{
    if (text.empty())
        return;
    out += key;
    if (index > 0) {
        out += '/';
        out += std::to_string(index);
    }
    out += ' ';
    put_text(out, text);
    out += "\r\n";
}

void put_number_field(std::string& out, const char* key, std::size_t index, double x, std::string& buffer)
{
    format_decimal(buffer, x, decimal_point);
    put_field(out, key, index, buffer);
}

void put_characteristic(std::string& out, std::size_t index, const spc_characteristic& c, std::string& buffer)
{
    put_field(out, "K2001", index, characteristic_number_text(c.key));
    put_field(out, "K2002", index, c.description);
    put_field(out, "K2022", index, std::to_string(c.decimals));
    put_number_field(out, "K2101", index, c.nominal, buffer);
    const tolerance_limits limits = limits_of(c.nominal, c.up_tol, c.low_tol);
    if (limits.lsl)
        put_number_field(out, "K2110", index, *limits.lsl, buffer);
    if (limits.usl)
        put_number_field(out, "K2111", index, *limits.usl, buffer);
    if (limits.lsl)
        put_number_field(out, "K2112", index, c.low_tol, buffer);
    if (limits.usl)
        put_number_field(out, "K2113", index, c.up_tol, buffer);
    put_field(out, "K2142", index, c.angle ? "\xB0" : "mm");
}

}  // namespace

void write_aqdef(const spc_document& document, platform::text_writer& writer)
{
    std::string out, buffer;
    const std::size_t count = document.characteristics.size();
    put_field(out, "K0100", 0, std::to_string(count));
    const header_values& part = document.part;
    put_field(out, "K1001", 0, part_number_of(part));
    put_field(out, "K1002", 0, part[header_field::part_name]);
    put_field(out, "K1041", 0, part[header_field::drawing]);
    put_field(out, "K1053", 0, part[header_field::order]);
    put_field(out, "K1201", 0, part[header_field::machine]);
    put_field(out, "K1222", 0, part[header_field::inspector]);
    put_field(out, "K1231", 0, part[header_field::program]);
    for (std::size_t i = 0; i < count; ++i) {
        put_characteristic(out, i + 1, document.characteristics[i], buffer);
        if (out.size() >= spc_piece_size)
            pass_on_to(writer, out);
    }
    pass_on_to(writer, out);

    if (count == 0)
        return;
    for (const spc_value_set& set : document.value_sets) {
        // What every characteristic of the set repeats after its value and attribute.
        std::string common;
        common += field_separator;
        put_text(common, set.date_time);
        common += field_separator;
        common += '0';  // event
        common += field_separator;
        put_text(common, set.header[header_field::batch]);
        common += field_separator;
        common += "0";  // cavity
        common += field_separator;
        common += "0";  // operator
        common += field_separator;
        common += "0";  // machine
        common += field_separator;
        common += "0";  // process parameter
        common += field_separator;
        common += "0";  // gauge
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                out += characteristic_separator;
            const spc_value& v = set.values[i];
            if (v.present) {
                put_number(out, v.value, buffer);
                out += field_separator;
                out += '0';
            } else {
                out += '0';
                out += field_separator;
                out += "255";
            }
            out += common;
        }
        out += "\r\n";
        // The serial number belongs to the whole value set: index 0.
        put_field(out, "K0014/0", 0, set.header[header_field::serial]);
        if (out.size() >= spc_piece_size)
            pass_on_to(writer, out);
    }
    pass_on_to(writer, out);
}

}  // namespace tabulix

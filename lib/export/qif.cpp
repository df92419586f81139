// The QIF writer of spc_writers.h.
#include <string>

#include "export/spc_writers.h"
#include "platform/charset.h"
#include "protocol/number_text.h"

namespace tabulix {

namespace {

// Windows-1252 text as UTF-8 XML content or attribute value: the markup
// characters as entities, control characters left out.
void put_text(std::string& out, std::string_view text)
{
    // Escaped while each character is still one byte, and converted afterwards; the added entities
    // are ASCII and pass through unchanged.
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default:
            // Without the cast, bytes from 0x80 up could be negative where char is signed and
            // would be dropped as control characters. Tabs and line ends are left out as well.
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                escaped += c;
        }
    }
    platform::append_windows_1252_as_utf8(out, escaped);
}

// Only the text is escaped; indent and name go out as given. An empty text still gives an element,
// so callers that want none must test first.
void put_element(std::string& out, const char* indent, const char* name, std::string_view text)
{
    out += indent;
    out += '<';
    out += name;
    out += '>';
    put_text(out, text);
    out += "</";
    out += name;
    out += ">\r\n";
}

// The buffer is scratch storage handed down from write_qif, so that one string serves all numbers
// of the document.
void put_number(std::string& out, double x, std::string& buffer)
{
    format_decimal(buffer, x, decimal_point);
    out += buffer;
}

// start holds everything up to the id and end everything after it, either an attribute's closing
// quote or a closing tag. Neither is escaped.
void put_id(std::string& out, const char* indent, const char* start, unsigned long id, const char* end)
{
    out += indent;
    out += start;
    out += std::to_string(id);
    out += end;
}

// "DD.MM.YYYY/HH:MM:SS" as an XML date and time, "YYYY-MM-DDTHH:MM:SS".
std::string xml_date_time(const std::string& text)
{
    // Only the length is checked. Any other length, such as that of an empty text, gives an empty
    // string, which write_qif takes as no start time. The character at position 10, between date
    // and time, is replaced by the T.
    if (text.size() != 19)
        return {};
    return text.substr(6, 4) + "-" + text.substr(3, 2) + "-" + text.substr(0, 2) + "T" + text.substr(11, 8);
}

// The kind of a characteristic in the element names: "UserDefinedLinear"
// or "UserDefinedAngular".
const char* kind(const spc_characteristic& c) { return c.angle ? "UserDefinedAngular" : "UserDefinedLinear"; }

// The value stands in double quotes, so it relies on put_text turning a quote into an entity; the
// name is not escaped.
void put_attribute(std::string& out, const char* indent, std::string_view name, std::string_view value)
{
    out += indent;
    out += "<AttributeStr name=\"";
    out += name;
    out += "\" value=\"";
    put_text(out, value);
    out += "\"/>\r\n";
}

// Holds the value by reference: the string must stay alive until put_attributes has read it.
struct named_value {
    std::string_view name;
    const std::string& value;
};

// <Attributes> of the values that are not empty; nothing when all are.
void put_attributes(std::string& out, const char* indent, const char* inner, std::initializer_list<named_value> values)
{
    // Counted in a pass of its own because n comes before the elements and has to match them: five
    // values with two empty give n="3".
    std::size_t n = 0;
    for (const named_value& v : values)
        n += v.value.empty() ? 0 : 1;
    if (n == 0)
        return;
    out += indent;
    out += "<Attributes n=\"" + std::to_string(n) + "\">\r\n";
    for (const named_value& v : values)
        if (!v.value.empty())
            put_attribute(out, inner, v.name, v.value);
    out += indent;
    out += "</Attributes>\r\n";
}

// A header field named by its settings key.
named_value field_value(const header_values& values, header_field field)
{
    return {header_field_key(field), values[field]};
}

void put_definition(std::string& out, const spc_characteristic& c, unsigned long id, std::string& buffer)
{
    const char* k = kind(c);
    out += "      <";
    out += k;
    out += "CharacteristicDefinition id=\"" + std::to_string(id) + "\">\r\n";
    put_element(out, "        ", "Description", c.description);
    put_element(out, "        ", "Name", characteristic_number_text(c.key));
    // The upper limit decides between the two forms, and a lower one is written only beside it.
    // The numbers written are the tolerances themselves, not the limits, hence DefinedAsLimit
    // false.
    const tolerance_limits limits = limits_of(c.nominal, c.up_tol, c.low_tol);
    if (limits.usl) {
        out += "        <Tolerance>\r\n          <MaxValue>";
        put_number(out, c.up_tol, buffer);
        out += "</MaxValue>\r\n";
        if (limits.lsl) {
            out += "          <MinValue>";
            put_number(out, c.low_tol, buffer);
            out += "</MinValue>\r\n";
        }
        out += "          <DefinedAsLimit>false</DefinedAsLimit>\r\n        </Tolerance>\r\n";
    } else {
        out += "        <NonTolerance>MEASURED</NonTolerance>\r\n";
    }
    // The label says what is measured; the description stands in when the label is empty.
    put_element(out, "        ", "WhatToMeasure", c.key.label.empty() ? c.description : c.key.label);
    out += "      </";
    out += k;
    out += "CharacteristicDefinition>\r\n";
}

}  // namespace

// Builds the document from top to bottom in `out` and passes it on whenever it reaches
// spc_piece_size, so a large document is never held whole. `out` must be empty after each pass, or
// text would be written twice. Every value set needs a value for each characteristic at the same
// index, present or not, and no present value beyond them, since the counts run over all values
// but the measurements only over the characteristics.
void write_qif(const spc_document& document, platform::text_writer& writer)
{
    const std::size_t count = document.characteristics.size();
    // Ids: 1 the standard, then per characteristic its definition, nominal
    // and item, then per value set its results and their measurements.
    const unsigned long definitions = 2, nominals = definitions + count, items = nominals + count;
    // The root element carries the highest id, so it is worked out before anything is written. Two
    // characteristics and one set with one present value: definitions 2 and 3, nominals 4 and 5,
    // items 6 and 7, the set 8, its measurement 9; the sum is 1 + 6 + 1 + 1 = 9. Any new element
    // with an id must be counted here too.
    unsigned long id_max = 1 + 3 * count;
    for (const spc_value_set& set : document.value_sets) {
        id_max += 1;
        for (const spc_value& v : set.values)
            id_max += v.present ? 1 : 0;
    }

    std::string out, buffer;
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<QIFDocument xmlns=\"http://qifstandards.org/xsd/qif3\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" versionQIF=\"3.0.0\" idMax=\"";
    out += std::to_string(id_max);
    out += "\">\r\n";
    put_element(out, "  ", "QPId", document.qpid);
    const header_values& part = document.part;
    // The part number comes through part_number_of, while the other four are read straight from
    // their fields. Empty ones are left out.
    put_attributes(out, "  ", "    ",
                   {{header_field_key(header_field::part_number), part_number_of(part)},
                    field_value(part, header_field::part_name),
                    field_value(part, header_field::drawing),
                    field_value(part, header_field::machine),
                    field_value(part, header_field::program)});
    out +=
        "  <StandardsDefinitions n=\"1\">\r\n"
        "    <Standard id=\"1\">\r\n"
        "      <Organization><StandardsOrganizationEnum>ISO</StandardsOrganizationEnum></Organization>\r\n"
        "      <Designator>1101</Designator>\r\n"
        "    </Standard>\r\n"
        "  </StandardsDefinitions>\r\n"
        "  <FileUnits>\r\n"
        "    <PrimaryUnits>\r\n"
        "      <AngularUnit>\r\n"
        "        <SIUnitName>radian</SIUnitName>\r\n"
        "        <UnitName>degree</UnitName>\r\n"
        "        <UnitConversion><Factor>0.0174532925199433</Factor></UnitConversion>\r\n"
        "      </AngularUnit>\r\n"
        "      <LinearUnit>\r\n"
        "        <SIUnitName>meter</SIUnitName>\r\n"
        "        <UnitName>mm</UnitName>\r\n"
        "        <UnitConversion><Factor>0.001</Factor></UnitConversion>\r\n"
        "      </LinearUnit>\r\n"
        "    </PrimaryUnits>\r\n"
        "  </FileUnits>\r\n";
    // Without characteristics the whole section is left out, rather than written with empty lists.
    if (count > 0) {
        const std::string n = std::to_string(count);
        out += "  <Characteristics>\r\n    <FormalStandardId>1</FormalStandardId>\r\n";
        out += "    <CharacteristicDefinitions n=\"" + n + "\">\r\n";
        // Three loops, because definitions, nominals and items each form a list of their own. They
        // are tied by index: item i names nominal i, and nominal i names definition i.
        for (std::size_t i = 0; i < count; ++i) {
            put_definition(out, document.characteristics[i], definitions + i, buffer);
            if (out.size() >= spc_piece_size)
                pass_on_to(writer, out);
        }
        out += "    </CharacteristicDefinitions>\r\n";
        out += "    <CharacteristicNominals n=\"" + n + "\">\r\n";
        for (std::size_t i = 0; i < count; ++i) {
            const spc_characteristic& c = document.characteristics[i];
            const std::string k = kind(c);
            // The joined text is a temporary that lives until the call returns, so put_id may read
            // its pointer but must not keep it.
            put_id(out, "      <", (k + "CharacteristicNominal id=\"").c_str(), nominals + i, "\">\r\n");
            put_id(out, "        ", "<CharacteristicDefinitionId>", definitions + i,
                   "</CharacteristicDefinitionId>\r\n");
            put_element(out, "        ", "Name", characteristic_number_text(c.key));
            out += "        <TargetValue decimalPlaces=\"" + std::to_string(c.decimals) + "\">";
            put_number(out, c.nominal, buffer);
            out += "</TargetValue>\r\n      </" + k + "CharacteristicNominal>\r\n";
            if (out.size() >= spc_piece_size)
                pass_on_to(writer, out);
        }
        out += "    </CharacteristicNominals>\r\n";
        out += "    <CharacteristicItems n=\"" + n + "\">\r\n";
        for (std::size_t i = 0; i < count; ++i) {
            const spc_characteristic& c = document.characteristics[i];
            const std::string k = kind(c);
            put_id(out, "      <", (k + "CharacteristicItem id=\"").c_str(), items + i, "\">\r\n");
            put_element(out, "        ", "Name", characteristic_number_text(c.key));
            put_id(out, "        ", "<CharacteristicNominalId>", nominals + i, "</CharacteristicNominalId>\r\n");
            out += "      </" + k + "CharacteristicItem>\r\n";
            if (out.size() >= spc_piece_size)
                pass_on_to(writer, out);
        }
        out += "    </CharacteristicItems>\r\n  </Characteristics>\r\n";
    }
    pass_on_to(writer, out);

    // The measurements of each value set, in a set of its own.
    unsigned long id = items + count;
    const std::string set_count = std::to_string(document.value_sets.size());
    if (!document.value_sets.empty())
        out += "  <Results>\r\n    <MeasurementResultsSet n=\"" + set_count + "\">\r\n";
    for (const spc_value_set& set : document.value_sets) {
        put_id(out, "      ", "<MeasurementResults id=\"", id++, "\">\r\n");
        put_attributes(out, "        ", "          ",
                       {field_value(set.header, header_field::batch), field_value(set.header, header_field::serial)});
        const std::string& order = set.header[header_field::order];
        const std::string start = xml_date_time(set.date_time);
        const std::string& inspector = set.header[header_field::inspector];
        // The traceability element appears only when it has something to hold; each of its parts
        // is then tested again on its own.
        if (!order.empty() || !start.empty() || !inspector.empty()) {
            out += "        <InspectionTraceability>\r\n";
            if (!order.empty())
                put_element(out, "          ", "OrderNumber", order);
            if (!start.empty())
                put_element(out, "          ", "InspectionStart", start);
            if (!inspector.empty()) {
                out += "          <InspectionOperator>\r\n";
                put_element(out, "            ", "Name", inspector);
                out += "          </InspectionOperator>\r\n";
            }
            out += "        </InspectionTraceability>\r\n";
        }
        // Both are needed ahead of the measurements or apart from them: the count stands in the
        // list's start tag, and the verdict closes the set. A value that is not present affects
        // neither.
        std::size_t measured = 0;
        bool failed = false;
        for (const spc_value& v : set.values) {
            measured += v.present ? 1 : 0;
            failed = failed || (v.present && v.out);
        }
        if (measured > 0) {
            out += "        <MeasuredCharacteristics>\r\n          <CharacteristicMeasurements n=\"" +
                   std::to_string(measured) + "\">\r\n";
            // Runs by index because values[i] belongs to characteristics[i] and its item has the
            // id items + i. A missing value is skipped and uses up no id.
            for (std::size_t i = 0; i < count; ++i) {
                const spc_value& v = set.values[i];
                if (!v.present)
                    continue;
                const spc_characteristic& c = document.characteristics[i];
                const char* k = kind(c);
                const tolerance_limits limits = limits_of(c.nominal, c.up_tol, c.low_tol);
                // Out of tolerance comes first, then PASS needs an upper limit to have been
                // checked against. A characteristic without one gives NOT_ANALYZED, which does not
                // make the set fail.
                const char* status = v.out ? "FAIL" : limits.usl ? "PASS" : "NOT_ANALYZED";
                // One line per measurement: a folder's document holds many.
                out += "            <";
                out += k;
                out += "CharacteristicMeasurement id=\"";
                out += std::to_string(id++);
                out += "\"><Status><CharacteristicStatusEnum>";
                out += status;
                out += "</CharacteristicStatusEnum></Status><CharacteristicItemId>";
                out += std::to_string(items + i);
                out += "</CharacteristicItemId><Value>";
                put_number(out, v.value, buffer);
                out += "</Value></";
                out += k;
                out += "CharacteristicMeasurement>\r\n";
                // Tested inside the set as well, since a single set can exceed the piece size.
                if (out.size() >= spc_piece_size)
                    pass_on_to(writer, out);
            }
            out += "          </CharacteristicMeasurements>\r\n        </MeasuredCharacteristics>\r\n";
        }
        out += "        <InspectionStatus><InspectionStatusEnum>";
        // One failed measurement is enough to fail the whole set.
        out += failed ? "FAIL" : "PASS";
        out += "</InspectionStatusEnum></InspectionStatus>\r\n      </MeasurementResults>\r\n";
        if (out.size() >= spc_piece_size)
            pass_on_to(writer, out);
    }
    // Must test the same condition as the start tags above, or the document would not be well
    // formed.
    if (!document.value_sets.empty())
        out += "    </MeasurementResultsSet>\r\n  </Results>\r\n";
    out += "</QIFDocument>\r\n";
    // Passes on what is left below the piece size; without it the end of the document would be
    // lost.
    pass_on_to(writer, out);
}

}  // namespace tabulix

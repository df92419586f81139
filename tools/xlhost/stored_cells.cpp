/*
 * Reads chosen cell values out of worksheet XML without calculating anything. The shared string
 * table is read first, into a list whose positions are the indexes that cells of shared text
 * store. The sheet is then walked once, and a cell at a wanted position is turned into a typed
 * value from its type attribute, its stored value and the presence of a formula. Positions without
 * a cell keep the empty value they start with.
 */
#include "xlhost/stored_cells.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <utility>

#include "platform/charset.h"
#include "xlhost/xml_parts.h"

namespace tabulix::xlhost {

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The text of <t> elements below node (a cell's inline string or a shared
// string item), rich text runs joined, phonetic runs left out.
std::string item_text(pugi::xml_node node)
{
    // A null node has no children, so an inline cell without its string element gives an empty
    // text.
    std::string text;
    for (pugi::xml_node n : node.children()) {
        if (n.type() != pugi::node_element)
            continue;
        const std::string_view local = local_of(n.name());
        if (local == "t")
            text += n.text().get();
        else if (local == "r")
            text += item_text(n);
    }
    return unescape_cell_text(text);
}

bool number_of(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    // strtod needs a terminated string, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // The whole text must be used up, so "12abc" is refused although value is then already 12.
    return end == copy.c_str() + copy.size();
}

stored_cell value_of(pugi::xml_node cell, const std::vector<std::string>& shared_strings, bool stale_formulas)
{
    stored_cell value;
    pugi::xml_node v, inline_string;
    bool formula = false;
    for (pugi::xml_node n : cell.children()) {
        if (n.type() != pugi::node_element)
            continue;
        const std::string_view local = local_of(n.name());
        if (local == "f")
            formula = true;
        else if (local == "v")
            v = n;
        else if (local == "is")
            inline_string = n;
    }
    const std::string_view type = cell.attribute("t").value();
    const std::string_view stored = v.text().get();
    // Decided before the type is looked at, so a stale result is not reported whatever its type.
    // An empty stored value counts as no result.
    if (formula && (stale_formulas || (stored.empty() && !inline_string))) {
        value.what = stored_cell::kind::not_calculated;
        return value;
    }
    // Comes before the test for an empty value, because inline text lies in its own element and
    // not in v.
    if (type == "inlineStr") {
        value.what = stored_cell::kind::text;
        value.text = item_text(inline_string);
    } else if (stored.empty()) {
        return value;
    } else if (type == "s") {
        std::size_t index = 0;
        const auto result = std::from_chars(stored.data(), stored.data() + stored.size(), index);
        // Indexes count from 0: with three entries "2" is the last one, and "3" or "2x" gives the
        // error. The entries were unescaped when the table was read.
        if (result.ec != std::errc() || result.ptr != stored.data() + stored.size() || index >= shared_strings.size()) {
            value.what = stored_cell::kind::error;
            value.text = "#REF!";
            return value;
        }
        value.what = stored_cell::kind::text;
        value.text = shared_strings[index];
    } else if (type == "str") {
        value.what = stored_cell::kind::text;
        value.text = unescape_cell_text(stored);
    } else if (type == "b") {
        value.what = stored_cell::kind::boolean;
        value.text = stored == "1" || stored == "true" ? "TRUE" : "FALSE";
    } else if (type == "e") {
        value.what = stored_cell::kind::error;
        // Types not named above end here too, including a missing one, which stands for a number.
        value.text = std::string(stored);
    } else if (number_of(stored, value.number)) {
        value.what = stored_cell::kind::number;
    } else {
        value.what = stored_cell::kind::error;
        value.text = "#VALUE!";
    }
    return value;
}

}  // namespace

std::string unescape_cell_text(std::string_view stored)
{
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // An escape is seven characters long, so the last one is at i + 6 and must exist.
        if (stored[i] == '_' && i + 6 < stored.size() && stored[i + 1] == 'x' && stored[i + 6] == '_') {
            int code = 0;
            bool hex = true;
            for (std::size_t k = 2; k < 6; ++k) {
                const int d = hex_value(stored[i + k]);
                hex = hex && d >= 0;
                code = code * 16 + (d < 0 ? 0 : d);
            }
            if (hex) {
                platform::append_utf8(out, static_cast<char32_t>(code));
                // With the loop's own step this skips all seven characters, and what was decoded
                // is not looked at again: "_x005F_x0041_" gives "_x0041_", not "A".
                i += 6;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

bool read_shared_strings(const std::string& xml, std::vector<std::string>& strings)
{
    strings.clear();
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made of blanks alone, which the default options would drop.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!is_element(root, "sst", spreadsheet_ns))
        return false;
    for (pugi::xml_node item : root.children())
        if (is_element(item, "si", spreadsheet_ns))
            strings.push_back(item_text(item));
    return true;
}

bool read_stored_cells(const std::string& sheet_xml, const std::vector<cell_position>& wanted,
                       const std::vector<std::string>& shared_strings, bool stale_formulas,
                       std::vector<stored_cell>& values)
{
    // Sized and emptied before parsing, so values matches wanted in length even when the XML is
    // refused.
    values.assign(wanted.size(), stored_cell{});
    pugi::xml_document doc;
    if (!doc.load_buffer(sheet_xml.data(), sheet_xml.size(), pugi::parse_default | pugi::parse_ws_pcdata))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!is_element(root, "worksheet", spreadsheet_ns))
        return false;
    // A position can be wanted more than once, so it maps to a list of places in values and all of
    // them get filled.
    std::map<std::pair<int, int>, std::vector<std::size_t>> places;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        places[{wanted[i].row, wanted[i].column}].push_back(i);

    // A row or cell without its reference follows the one before it.
    int row = 0;
    for (pugi::xml_node r : child_element(root, "sheetData", spreadsheet_ns).children()) {
        if (!is_element(r, "row", spreadsheet_ns))
            continue;
        const int numbered = r.attribute("r").as_int(0);
        row = numbered > 0 ? numbered : row + 1;
        int column = 0;
        for (pugi::xml_node c : r.children()) {
            if (!is_element(c, "c", spreadsheet_ns))
                continue;
            int ref_row = 0, ref_column = 0;
            int cell_row = row;
            // A reference sets the column to count on from: after C2, a cell without one is taken
            // as column 4 of the current row.
            if (parse_cell_reference(c.attribute("r").value(), ref_row, ref_column)) {
                column = ref_column;
                cell_row = ref_row;
            } else {
                ++column;
            }
            const auto found = places.find({cell_row, column});
            if (found == places.end())
                continue;
            const stored_cell value = value_of(c, shared_strings, stale_formulas);
            for (std::size_t i : found->second)
                values[i] = value;
        }
    }
    return true;
}

}  // namespace tabulix::xlhost

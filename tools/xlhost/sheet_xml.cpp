/*
 * Puts new cell values into the XML text of a worksheet. The text is parsed into a document, the
 * document is changed, and the result replaces the caller's text once all cells are in. The filler
 * first indexes the existing rows by number, then walks the pending cells row by row and indexes
 * the cells of a row when it gets there. A cell is found or inserted, emptied and then written, in
 * that order. The range of written cells is gathered on the way and merged into the dimension
 * element at the end.
 */
#include "xlhost/sheet_xml.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "protocol/text.h"
#include "xlhost/xml_parts.h"

namespace tabulix::xlhost {

namespace {

// Column and row of an "A1" reference; 0 for parts that are missing.
void parse_reference(std::string_view ref, int& row, int& column)
{
    row = 0;
    column = 0;
    std::size_t i = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        // Letters act as digits 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28.
        column = column * 26 + (ascii_lower(ref[i]) - 'a' + 1);
        // The cap keeps a long run of letters from overflowing int, as 1048576 * 26 + 26 still
        // fits; the row below is capped for the same reason.
        if (column > 1 << 20)
            column = 1 << 20;
        ++i;
    }
    if (i < ref.size() && ref[i] == '$')
        ++i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9') {
        row = row * 10 + (ref[i] - '0');
        if (row > 1 << 24)
            row = 1 << 24;
        ++i;
    }
}

int attribute_int(pugi::xml_node node, const char* name)
{
    const std::string_view text = node.attribute(name).value();
    // Stays 0 when the attribute is missing, malformed or out of range, which index_rows takes as
    // no number.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A number as the worksheet stores it: the shortest text that reads back as
// the same double.
std::string shortest_number_text(double value)
{
    // Negative zero compares equal as well, so it is stored without its sign.
    if (value == 0.0)
        return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Cell text as the workbook format stores it: characters XML cannot carry as
// _xHHHH_, and an underscore that would start such an escape as _x005F_.
std::string escape_cell_text(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and land in the
        // control character branch.
        const auto c = static_cast<unsigned char>(text[i]);
        // A carriage return too: a reader would turn it into a line feed.
        if (c < 0x20 && c != '\t' && c != '\n') {
            // Two hex digits are enough below 0x20: 0x0D gives "_x000D_".
            out += "_x00";
            out += hex[c >> 4];
            out += hex[c & 15];
            out += '_';
        } else if (c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && is_hex(text[i + 2]) &&
                   is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_') {
            // Just the underscore is replaced and the loop copies the rest: "_x0041_" becomes
            // "_x005F_x0041_", which reads back as "_x0041_".
            out += "_x005F_";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool needs_space_preserved(std::string_view text)
{
    return !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t' ||
                             text.find("  ") != std::string_view::npos || text.find('\t') != std::string_view::npos);
}

// The cell range a sheet's cells take, grown one cell at a time.
struct used_range {
    // 0 means nothing taken in yet, which works because rows and columns count from 1.
    int first_row = 0, last_row = 0, first_column = 0, last_column = 0;

    void take_in(int row, int column)
    {
        if (first_row == 0 || row < first_row)
            first_row = row;
        if (row > last_row)
            last_row = row;
        if (first_column == 0 || column < first_column)
            first_column = column;
        if (column > last_column)
            last_column = column;
    }
};

// Fills one parsed sheet. It keeps references to the caller's name, flag and error text and node
// handles into the document, so all of these must outlive it.
class sheet_filler {
public:
    sheet_filler(const std::string& sheet_name, bool& formula_replaced, std::string& error)
        : name_(sheet_name), formula_replaced_(formula_replaced), error_(error)
    {
    }

    bool fill(pugi::xml_node root, const pending_cells& cells);

private:
    bool fail(const std::string& what)
    {
        error_ = what;
        return false;
    }
    bool index_rows();
    std::map<int, pugi::xml_node> index_cells(pugi::xml_node row, int r);
    pugi::xml_node add_row(int r);
    pugi::xml_node add_cell(pugi::xml_node row, std::map<int, pugi::xml_node>& cells, int r, int column);
    bool clear_content(pugi::xml_node cell, int r, int column);
    void write_value(pugi::xml_node cell, const cell_value& v);
    void extend_dimension(pugi::xml_node root);

    const std::string& name_;
    // Set to true when a formula goes and not reset here, so one flag can serve several sheets.
    bool& formula_replaced_;
    std::string& error_;
    pugi::xml_node data_;
    // Namespace prefix of sheetData, put before new tags so that they belong to the same namespace
    // as their neighbours.
    std::string prefix_;
    std::map<int, pugi::xml_node> rows_;
    // Whether the sheet had rows at the start; rows_ cannot tell later, since add_row adds to it.
    bool had_rows_ = false;
    used_range used_;
};

// Rows by number; a row without a number follows the one before it.
bool sheet_filler::index_rows()
{
    int previous = 0;
    for (pugi::xml_node row : data_.children()) {
        if (!is_element(row, "row", spreadsheet_ns))
            continue;
        int r = attribute_int(row, "r");
        if (r <= 0) {
            // The implied number is written out, because a row inserted ahead would otherwise
            // shift it. After row 4 this one becomes 5.
            r = previous + 1;
            row.remove_attribute("r");
            row.append_attribute("r").set_value(r);
        }
        // Equal numbers fail too, so the order of rows_ is the order in the document, which
        // add_row needs to place a new row.
        if (r <= previous)
            return fail("the rows of sheet \"" + name_ + "\" are out of order");
        rows_[r] = row;
        previous = r;
    }
    had_rows_ = !rows_.empty();
    return true;
}

// Cells of a row by column; a cell without a reference follows the one before it.
std::map<int, pugi::xml_node> sheet_filler::index_cells(pugi::xml_node row, int r)
{
    std::map<int, pugi::xml_node> cells;
    int previous_column = 0;
    for (pugi::xml_node c : row.children()) {
        if (!is_element(c, "c", spreadsheet_ns))
            continue;
        int ref_row = 0, column = 0;
        parse_reference(c.attribute("r").value(), ref_row, column);
        if (column <= 0) {
            // Made explicit for the same reason as a row number: after C2, a cell without a
            // reference becomes D2.
            column = previous_column + 1;
            c.remove_attribute("r");
            c.append_attribute("r").set_value(cell_reference(r, column).c_str());
        }
        cells[column] = c;
        previous_column = column;
    }
    return cells;
}

pugi::xml_node sheet_filler::add_row(int r)
{
    const std::string tag = prefix_ + "row";
    // The first row after r, or the end: with rows 2 and 7 present, row 5 goes before 7 and row 9
    // is appended. The caller has checked that r itself is absent.
    const auto next = rows_.upper_bound(r);
    pugi::xml_node row =
        next == rows_.end() ? data_.append_child(tag.c_str()) : data_.insert_child_before(tag.c_str(), next->second);
    row.append_attribute("r").set_value(r);
    rows_[r] = row;
    return row;
}

pugi::xml_node sheet_filler::add_cell(pugi::xml_node row, std::map<int, pugi::xml_node>& cells, int r, int column)
{
    const std::string tag = prefix_ + "c";
    const auto next = cells.upper_bound(column);
    pugi::xml_node cell =
        next == cells.end() ? row.append_child(tag.c_str()) : row.insert_child_before(tag.c_str(), next->second);
    cell.append_attribute("r").set_value(cell_reference(r, column).c_str());
    cells[column] = cell;
    return cell;
}

// The old content goes; a formula that other cells share cannot.
bool sheet_filler::clear_content(pugi::xml_node cell, int r, int column)
{
    for (pugi::xml_node child = cell.first_child(); child;) {
        // Fetched before the removal, as a removed node no longer leads to its sibling.
        const pugi::xml_node next = child.next_sibling();
        const std::string_view local = local_of(child.name());
        // The ref attribute sits on the cell that holds the formula text for a whole range; a cell
        // that merely uses a shared formula has none and can be replaced.
        if (local == "f" && child.attribute("ref"))
            return fail("cell " + cell_reference(r, column) + " of sheet \"" + name_ +
                        "\" holds a formula that other cells share");
        if (local == "f")
            formula_replaced_ = true;
        if (local == "f" || local == "v" || local == "is")
            cell.remove_child(child);
        child = next;
    }
    // The type must go with the value: a leftover "s" would make the number 5 read as an index
    // into the shared strings. The cm and vm attributes tie the cell to metadata of its old
    // content. The style attribute stays.
    cell.remove_attribute("t");
    cell.remove_attribute("cm");
    cell.remove_attribute("vm");
    return true;
}

// A number as a value, text as an inline string; both before an extension list.
void sheet_filler::write_value(pugi::xml_node cell, const cell_value& v)
{
    // Expects a cell emptied by clear_content, since the t attribute is appended below without
    // looking for an old one.
    const pugi::xml_node extension = child_element(cell, "extLst", spreadsheet_ns);
    std::string tag = prefix_;
    tag += v.is_text ? "is" : "v";
    pugi::xml_node node = extension ? cell.insert_child_before(tag.c_str(), extension) : cell.append_child(tag.c_str());
    if (!v.is_text) {
        node.text().set(shortest_number_text(v.number).c_str());
        return;
    }
    cell.append_attribute("t").set_value("inlineStr");
    const std::string t_tag = prefix_ + "t";
    pugi::xml_node t = node.append_child(t_tag.c_str());
    if (needs_space_preserved(v.text))
        t.append_attribute("xml:space").set_value("preserve");
    t.text().set(escape_cell_text(v.text).c_str());
}

// The used range grows to take in the new cells.
void sheet_filler::extend_dimension(pugi::xml_node root)
{
    pugi::xml_node dimension = child_element(root, "dimension", spreadsheet_ns);
    // first_row is still 0 when cells were merely cleared; the stored range then stays as it is
    // and does not shrink.
    if (!dimension || used_.first_row <= 0)
        return;
    const std::string_view ref = dimension.attribute("ref").value();
    const auto colon = ref.find(':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    parse_reference(ref.substr(0, colon), r1, c1);
    if (colon == std::string_view::npos)
        r2 = r1, c2 = c1;
    else
        parse_reference(ref.substr(colon + 1), r2, c2);
    // An empty sheet's range is A1 alone, which holds nothing.
    const bool empty_before = !had_rows_ || r1 <= 0 || c1 <= 0;
    // With B2:D5 stored and A7 written, rows become 2 to 7 and columns 1 to 4, giving A2:D7.
    if (!empty_before) {
        used_.first_row = std::min(used_.first_row, r1);
        used_.first_column = std::min(used_.first_column, c1);
        used_.last_row = std::max(used_.last_row, r2);
        used_.last_column = std::max(used_.last_column, c2);
    }
    std::string range = cell_reference(used_.first_row, used_.first_column);
    if (used_.first_row != used_.last_row || used_.first_column != used_.last_column) {
        range += ':';
        range += cell_reference(used_.last_row, used_.last_column);
    }
    dimension.remove_attribute("ref");
    dimension.append_attribute("ref").set_value(range.c_str());
}

bool sheet_filler::fill(pugi::xml_node root, const pending_cells& cells)
{
    data_ = child_element(root, "sheetData", spreadsheet_ns);
    if (!data_)
        return fail("the sheet \"" + name_ + "\" has no cell data");
    prefix_ = prefix_with_colon(data_);
    if (!index_rows())
        return false;
    // The map is sorted by row, then column, so the cells of a row come together and its index is
    // built once.
    auto it = cells.begin();
    while (it != cells.end()) {
        const int r = it->first.first;
        pugi::xml_node row = rows_.count(r) ? rows_[r] : pugi::xml_node();
        std::map<int, pugi::xml_node> row_cells = row ? index_cells(row, r) : std::map<int, pugi::xml_node>();
        for (; it != cells.end() && it->first.first == r; ++it) {
            const int column = it->first.second;
            const cell_value& v = it->second;
            const bool clears = v.is_text && v.text.empty();
            pugi::xml_node cell = row_cells.count(column) ? row_cells[column] : pugi::xml_node();
            // Clearing an absent cell changes nothing; the test comes before add_row so that no
            // empty row is made for it.
            if (!cell && clears)
                continue;
            if (!row)
                row = add_row(r);
            // An optional hint about the columns the row covers, which an added cell could make
            // wrong.
            row.remove_attribute("spans");
            if (!cell)
                cell = add_cell(row, row_cells, r, column);
            if (!clear_content(cell, r, column))
                return false;
            // A cleared cell keeps its element, and so its style, but does not widen the used
            // range.
            if (clears)
                continue;
            write_value(cell, v);
            used_.take_in(r, column);
        }
    }
    extend_dimension(root);
    return true;
}

}  // namespace

std::string cell_reference(int row, int column)
{
    std::string letters;
    // There is no zero digit, hence the c - 1: 52 gives 51 % 26 = 25, Z, then 51 / 26 = 1, A, so
    // "AZ".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

bool fill_sheet_xml(std::string& data, const std::string& sheet_name, const pending_cells& cells,
                    bool& formula_replaced, std::string& error)
{
    pugi::xml_document doc;
    if (!load_part(doc, data) || !is_element(doc.document_element(), "worksheet", spreadsheet_ns)) {
        error = "the sheet \"" + sheet_name + "\" cannot be read";
        return false;
    }
    sheet_filler filler(sheet_name, formula_replaced, error);
    if (!filler.fill(doc.document_element(), cells))
        return false;
    // The changes were made in doc, so after a failure above data still holds its old text.
    data = serialize(doc);
    return true;
}

}  // namespace tabulix::xlhost

/*
 * Keeps a package as a list of named parts and a list of sheets that point into it by part name.
 * blank() or open() fills both lists; the setters then queue values per sheet without touching any
 * XML. save() works the queued values into the sheet parts, adjusts the calculation chain and the
 * recalculation flag, and then packs all parts into one file. Reading goes straight to the parts,
 * so queued values stay invisible to it until a save. Sheets are addressed by the index that
 * find_sheet() returns, and the methods taking an index use it unchecked.
 */
#include "xlhost/workbook.h"

#include "platform/charset.h"
#include "platform/textfile.h"
#include "xlhost/blank_workbook.h"
#include "xlhost/relationships.h"
#include "xlhost/xml_parts.h"

namespace tabulix::xlhost {

namespace {

// --- case folding of sheet names ----------------------------------------------

std::u32string folded(std::string_view utf8)
{
    // Decodes UTF-8 by hand and lowers each code point on its own. For the bytes C3 89 the lead
    // byte gives 3 with one byte to follow, (3 << 6) | 9 is 0xC9, and adding 0x20 gives 0xE9, the
    // small letter. The result serves for comparison and is never written to a part.
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        int extra = 0;
        if (c >= 0xF0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        // Without this test the loop below would read past the end of the text, for instance when
        // C3 is the last byte and i + 1 equals the size.
        if (i + static_cast<std::size_t>(extra) >= utf8.size()) {
            cp = c;  // a cut sequence: its bytes count one by one
            extra = 0;
        }
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += 1 + static_cast<std::size_t>(extra);
        // Covers ASCII, Latin-1 and the four further capitals of Windows-1252. 0xD7 is the
        // multiplication sign in the middle of the capitals and has no small form. Letters outside
        // these ranges, such as Greek ones, are kept, so they match only in the same case.
        if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7))
            cp += 0x20;
        else if (cp == 0x160 || cp == 0x152 || cp == 0x17D)
            cp += 1;
        else if (cp == 0x178)
            cp = 0xFF;
        out += cp;
    }
    return out;
}

}  // namespace

std::string utf8_from_windows_1252(std::string_view text)
{
    std::string out;
    platform::append_windows_1252_as_utf8(out, text);
    return out;
}

// Leaves opened_ false, so save() does not ask for a recalculation: there are no formulas from a
// file that could depend on the new values.
workbook workbook::blank()
{
    workbook book;
    book.parts_ = blank_workbook_parts();
    book.sheets_.push_back({"Sheet1", blank_sheet_part, true, {}});
    book.workbook_part_ = blank_workbook_part;
    return book;
}

// The pointer refers to an element of parts_ and is invalid once a part is added or erased. Null
// means that no part has this name.
zip_entry* workbook::find_part(std::string_view name)
{
    for (auto& p : parts_)
        if (same_part_name(p.name, name))
            return &p;
    return nullptr;
}

const zip_entry* workbook::find_part(std::string_view name) const
{
    for (const auto& p : parts_)
        if (same_part_name(p.name, name))
            return &p;
    return nullptr;
}

// Everything from an earlier workbook, queued values included, is dropped before the file is read,
// so a failed open does not bring the old state back. opened_ is set last, after the package, the
// workbook part and the sheet list have all passed.
bool workbook::open(const std::string& path, std::string& error)
{
    *this = workbook();
    std::string bytes;
    if (!platform::read_file_binary(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    if (!read_package(bytes, parts_) || !read_sheets()) {
        error = path + ": not an Office Open XML workbook";
        return false;
    }
    if (sheets_.empty()) {
        error = path + ": the workbook has no sheets";
        return false;
    }
    opened_ = true;
    return true;
}

// The package names its workbook part; the workbook lists its sheets.
bool workbook::read_sheets()
{
    std::vector<relationship> package_rels;
    const zip_entry* package_rels_part = find_part("_rels/.rels");
    if (find_part("[Content_Types].xml") == nullptr || package_rels_part == nullptr ||
        !read_relationships(package_rels_part->data, package_rels))
        return false;
    // Comparing just the end of the type accepts both the transitional and the strict form of the
    // address. The target is resolved against the package root, hence the empty folder.
    for (const auto& r : package_rels)
        if (!r.external && r.type.ends_with("/officeDocument"))
            workbook_part_ = resolve_target("", r.target);
    const zip_entry* book_part = workbook_part_.empty() ? nullptr : find_part(workbook_part_);
    pugi::xml_document book_doc;
    if (book_part == nullptr || !load_part(book_doc, book_part->data) ||
        !is_element(book_doc.document_element(), "workbook", spreadsheet_ns))
        return false;
    // A workbook part without relationships is not refused: its sheets are still listed, but with
    // no part name and not as worksheets.
    std::vector<relationship> book_rels;
    if (const zip_entry* p = find_part(relationships_part(workbook_part_)))
        read_relationships(p->data, book_rels);

    const pugi::xml_node sheet_list = child_element(book_doc.document_element(), "sheets", spreadsheet_ns);
    for (pugi::xml_node n : sheet_list.children()) {
        if (!is_element(n, "sheet", spreadsheet_ns))
            continue;
        // Each sheet element gets an entry, even one whose part is not found, so the indexes
        // follow the order in the workbook. A chart sheet receives its part name here too, but its
        // relationship type leaves worksheet false.
        sheet s;
        s.name = n.attribute("name").value();
        const std::string_view id = relationship_id(n).value();
        for (const auto& r : book_rels) {
            if (r.id == id && !r.external) {
                s.part_name = resolve_target(folder_of(workbook_part_), r.target);
                s.worksheet = r.type.ends_with("/worksheet") && find_part(s.part_name) != nullptr;
            }
        }
        sheets_.push_back(std::move(s));
    }
    return true;
}

int workbook::find_sheet(std::string_view name) const
{
    // Both names are folded, so "SHEET1" finds "Sheet1"; if several names fold alike, the first in
    // workbook order is taken.
    const std::u32string wanted = folded(name);
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (folded(sheets_[i].name) == wanted)
            return static_cast<int>(i);
    return -1;
}

void workbook::set_number(int sheet, int row, int column, double value)
{
    cell_value v;
    v.number = value;
    // Queued by position: setting the same cell again before a save replaces the earlier value,
    // whether that was a number or a text.
    sheets_[sheet].pending[{row, column}] = v;
    changed_ = true;
}

void workbook::set_text(int sheet, int row, int column, std::string_view utf8_text)
{
    cell_value v;
    v.is_text = true;
    v.text = utf8_text;
    sheets_[sheet].pending[{row, column}] = v;
    changed_ = true;
}

bool workbook::fill_sheet(sheet& s, bool& formula_replaced, std::string& error)
{
    zip_entry* p = find_part(s.part_name);
    if (p == nullptr) {
        error = "the sheet \"" + s.name + "\" cannot be read";
        return false;
    }
    // The queue is emptied only after the sheet has been filled, so a failure keeps the values
    // pending.
    if (!fill_sheet_xml(p->data, s.name, s.pending, formula_replaced, error))
        return false;
    s.pending.clear();
    return true;
}

// Without its formula a cell must leave the calculation chain; the chain is
// dropped as a whole (spreadsheet programs rebuild it).
bool workbook::drop_calculation_chain(std::string& error)
{
    // A workbook without relationships cannot refer to a chain, so there is nothing to drop and
    // this counts as success.
    zip_entry* rels = find_part(relationships_part(workbook_part_));
    if (rels == nullptr)
        return true;
    pugi::xml_document doc;
    if (!load_part(doc, rels->data)) {
        error = "the workbook's relationships cannot be read";
        return false;
    }
    std::string chain;
    // The next sibling is fetched before the node may be removed, because a removed node can no
    // longer lead to it.
    for (pugi::xml_node n = doc.document_element().first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        if (is_element(n, "Relationship", package_relationship_ns) &&
            std::string_view(n.attribute("Type").value()).ends_with("/calcChain")) {
            chain = resolve_target(folder_of(workbook_part_), n.attribute("Target").value());
            doc.document_element().remove_child(n);
        }
        n = next;
    }
    if (chain.empty())
        return true;
    rels->data = serialize(doc);
    // Erasing moves the later parts and invalidates pointers into parts_, rels included. That is
    // why the loop ends at once, and why the content types are looked up only afterwards.
    for (auto p = parts_.begin(); p != parts_.end(); ++p) {
        if (same_part_name(p->name, chain)) {
            parts_.erase(p);
            break;
        }
    }
    zip_entry* types = find_part("[Content_Types].xml");
    pugi::xml_document types_doc;
    if (types == nullptr || !load_part(types_doc, types->data)) {
        error = "the package's content types cannot be read";
        return false;
    }
    for (pugi::xml_node n = types_doc.document_element().first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        // Content types name a part with a leading slash and the zip entry has none, so the chain
        // "xl/calcChain.xml" is compared as "/xl/calcChain.xml".
        if (is_element(n, "Override", content_types_ns) && same_part_name(n.attribute("PartName").value(), "/" + chain))
            types_doc.document_element().remove_child(n);
        n = next;
    }
    types->data = serialize(types_doc);
    return true;
}

// Formulas elsewhere in an opened workbook may depend on the new values: the
// workbook asks to be recalculated when it is next loaded.
bool workbook::request_recalculation(std::string& error)
{
    zip_entry* p = find_part(workbook_part_);
    pugi::xml_document doc;
    if (p == nullptr || !load_part(doc, p->data)) {
        error = "the workbook part cannot be read";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node calc = child_element(root, "calcPr", spreadsheet_ns);
    if (!calc) {
        // calcPr stands after the sheets and defined names, before these.
        static const std::initializer_list<std::string_view> later = {
            "oleSize",       "customWorkbookViews", "pivotCaches",       "smartTagPr", "smartTagTypes",
            "webPublishing", "fileRecoveryPr",      "webPublishObjects", "extLst",
        };
        // The schema fixes the order of the workbook's children, so the new element goes before
        // the first one that must follow it. With sheets, definedNames and extLst it lands before
        // extLst; with sheets alone it is appended.
        pugi::xml_node before;
        for (pugi::xml_node n : root.children()) {
            if (n.type() == pugi::node_element && one_of(local_of(n.name()), later)) {
                before = n;
                break;
            }
        }
        // The new element takes over the root's prefix, "x:calcPr" under "x:workbook"; without it
        // the element would fall outside the spreadsheet namespace.
        const std::string tag = prefix_with_colon(root) + "calcPr";
        calc = before ? root.insert_child_before(tag.c_str(), before) : root.append_child(tag.c_str());
    }
    // Removing first leaves exactly one attribute with the value 1, whether it was missing, 0 or
    // already set.
    calc.remove_attribute("fullCalcOnLoad");
    calc.append_attribute("fullCalcOnLoad").set_value("1");
    p->data = serialize(doc);
    return true;
}

bool workbook::save(const std::string& path, std::string& error)
{
    // The sheets come first because filling them reveals whether a formula was replaced, which
    // decides if the chain has to go.
    bool formula_replaced = false;
    for (auto& s : sheets_) {
        if (!s.pending.empty() && !fill_sheet(s, formula_replaced, error))
            return false;
    }
    if (formula_replaced && !drop_calculation_chain(error))
        return false;
    if (opened_ && changed_) {
        if (!request_recalculation(error))
            return false;
        // The request now stands in the workbook part in memory and goes out with later saves too,
        // so it need not be made again until another cell is set.
        changed_ = false;
    }

    std::vector<entry_view> entries;
    for (const auto& p : parts_)
        entries.emplace_back(p.name, p.data);
    // The whole package is built in memory before the target is opened, so a failure up to this
    // point does not touch the file at path.
    std::string bytes;
    std::string reason;
    if (!write_package(entries, bytes, reason)) {
        error = "cannot write " + path + ": " + reason;
        return false;
    }
    platform::text_writer out;
    if (!out.open(path, platform::write_mode::replace_on_commit)) {
        error = "cannot create " + path;
        return false;
    }
    out.write_binary(bytes);
    if (!out.commit()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Whether the workbook asks to be calculated fully when it is loaded (as
// this host and other writers that do not calculate leave it).
bool workbook::asks_for_recalculation() const
{
    const zip_entry* p = find_part(workbook_part_);
    pugi::xml_document doc;
    if (p == nullptr || !load_part(doc, p->data))
        return false;
    const pugi::xml_node calc = child_element(doc.document_element(), "calcPr", spreadsheet_ns);
    // A missing calcPr or attribute needs no test of its own: pugixml's null handles yield the
    // default, false.
    return calc.attribute("fullCalcOnLoad").as_bool(false);
}

bool workbook::read_cells(int sheet, const std::vector<cell_position>& cells, std::vector<stored_cell>& values,
                          std::string& error) const
{
    const auto& s = sheets_[sheet];
    const zip_entry* part = s.worksheet ? find_part(s.part_name) : nullptr;
    if (part == nullptr) {
        error = "sheet \"" + s.name + "\" is no worksheet";
        return false;
    }
    // The string table is read anew on every call, so asking for all cells of a sheet at once
    // saves work. A workbook without such a table is fine and leaves the list empty.
    std::vector<std::string> shared_strings;
    std::vector<relationship> book_rels;
    if (const zip_entry* p = find_part(relationships_part(workbook_part_)))
        read_relationships(p->data, book_rels);
    for (const auto& r : book_rels) {
        if (r.external || !r.type.ends_with("/sharedStrings"))
            continue;
        const zip_entry* table = find_part(resolve_target(folder_of(workbook_part_), r.target));
        if (table == nullptr || !read_shared_strings(table->data, shared_strings)) {
            error = "the shared string table cannot be read";
            return false;
        }
    }
    if (!read_stored_cells(part->data, cells, shared_strings, asks_for_recalculation(), values)) {
        error = "sheet \"" + s.name + "\" cannot be read";
        return false;
    }
    return true;
}

}  // namespace tabulix::xlhost

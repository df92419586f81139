#include "xlhost/workbook.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <pugixml.hpp>

#include "platform/textfile.h"

namespace tabulix::xlhost {

namespace {

// Spreadsheet and relationship namespaces, transitional and strict.
const std::initializer_list<std::string_view> spreadsheet_ns = {
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "http://purl.oclc.org/ooxml/spreadsheetml/main",
};
const std::initializer_list<std::string_view> relationship_ns = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};
const std::initializer_list<std::string_view> package_relationship_ns = {
    "http://schemas.openxmlformats.org/package/2006/relationships",
};
const std::initializer_list<std::string_view> content_types_ns = {
    "http://schemas.openxmlformats.org/package/2006/content-types",
};

constexpr std::uint64_t max_package_size = std::uint64_t{1} << 30;

// XML parts are read with everything kept (declaration, comments, blank text)
// and line ends as they are, so that what is not changed is written back as it was.
constexpr unsigned parse_options = (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

const char* const blank_content_types =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

const char* const blank_package_relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

const char* const blank_workbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews>"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
    "</workbook>";

const char* const blank_workbook_relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>";

const char* const blank_sheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<dimension ref=\"A1\"/>"
    "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"15\"/>"
    "<sheetData/>"
    "</worksheet>";

const char* const blank_styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// --- names and namespaces -------------------------------------------------

std::string_view prefix_of(std::string_view qualified)
{
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

std::string_view local_of(std::string_view qualified)
{
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The namespace a prefix stands for at an element (the default namespace for
// an empty prefix).
std::string_view namespace_of(pugi::xml_node element, std::string_view prefix)
{
    const std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        if (pugi::xml_attribute a = n.attribute(declaration.c_str()))
            return a.value();
    }
    return {};
}

bool one_of(std::string_view text, std::initializer_list<std::string_view> choices)
{
    for (std::string_view c : choices)
        if (text == c)
            return true;
    return false;
}

bool is_element(pugi::xml_node node, std::string_view local, std::initializer_list<std::string_view> namespaces)
{
    return node.type() == pugi::node_element && local_of(node.name()) == local &&
           one_of(namespace_of(node, prefix_of(node.name())), namespaces);
}

pugi::xml_node child_element(pugi::xml_node parent, std::string_view local,
                             std::initializer_list<std::string_view> namespaces)
{
    for (pugi::xml_node n : parent.children())
        if (is_element(n, local, namespaces))
            return n;
    return {};
}

// The relationship id attribute (r:id) of an element.
pugi::xml_attribute relationship_id(pugi::xml_node element)
{
    for (pugi::xml_attribute a : element.attributes()) {
        const std::string_view name = a.name();
        if (local_of(name) == "id" && !prefix_of(name).empty() &&
            one_of(namespace_of(element, prefix_of(name)), relationship_ns))
            return a;
    }
    return {};
}

// The prefix with its colon that an element's name carries ("x:" or "").
std::string prefix_with_colon(pugi::xml_node element)
{
    const std::string_view prefix = prefix_of(element.name());
    return prefix.empty() ? std::string() : std::string(prefix) + ":";
}

bool ends_with(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_part_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

// --- parts and relationships ------------------------------------------------

std::string folder_of(std::string_view part_name)
{
    const auto slash = part_name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part_name.substr(0, slash + 1));
}

// Relationships of a part live in _rels/<name>.rels beside it.
std::string relationships_part(std::string_view part_name)
{
    const auto slash = part_name.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? part_name : part_name.substr(slash + 1);
    return folder_of(part_name) + "_rels/" + std::string(file) + ".rels";
}

// The zip entry name a relationship target names, seen from a source folder.
std::string resolve_target(std::string_view source_folder, std::string_view target)
{
    std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(source_folder) + std::string(target);
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const auto& s : segments) {
        if (!resolved.empty())
            resolved += '/';
        resolved += s;
    }
    return resolved;
}

struct relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

bool read_relationships(const std::string& data, std::vector<relationship>& out)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size(), parse_options))
        return false;
    pugi::xml_node root = doc.document_element();
    if (!is_element(root, "Relationships", package_relationship_ns))
        return false;
    for (pugi::xml_node n : root.children()) {
        if (!is_element(n, "Relationship", package_relationship_ns))
            continue;
        out.push_back({n.attribute("Id").value(), n.attribute("Type").value(), n.attribute("Target").value(),
                       std::string_view(n.attribute("TargetMode").value()) == "External"});
    }
    return true;
}

class string_writer : public pugi::xml_writer {
public:
    explicit string_writer(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override
    {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

// The document as UTF-8 text; a declaration naming another encoding is corrected.
std::string serialize(pugi::xml_document& doc)
{
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_declaration) {
            if (pugi::xml_attribute encoding = n.attribute("encoding"))
                encoding.set_value("UTF-8");
        }
    }
    std::string out;
    string_writer writer(out);
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

// --- zip packages -----------------------------------------------------------

struct zip_entry {
    std::string name;
    std::string data;
};

// Name and content of an entry to write.
using entry_view = std::pair<std::string_view, std::string_view>;

bool read_package(const std::string& bytes, std::vector<zip_entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr) {
            ok = false;
            break;
        }
        zip_entry entry;
        entry.name = st.name;
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr) {
            ok = false;
            break;
        }
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            total += static_cast<std::uint64_t>(n);
            if (total > max_package_size) {
                ok = false;
                break;
            }
            entry.data.append(buffer, static_cast<std::size_t>(n));
        }
        zip_fclose(file);
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);  // also frees the source
    return ok;
}

bool write_package(const std::vector<entry_view>& entries, std::string& bytes, std::string& message)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_TRUNCATE, &error) : nullptr;
    if (archive == nullptr) {
        message = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (source)
            zip_source_free(source);
        return false;
    }
    zip_error_fini(&error);
    zip_source_keep(source);  // the written archive stays readable after zip_close
    bool ok = true;
    for (const auto& [name_view, content] : entries) {
        const std::string name(name_view);
        if (ends_with(name, "/")) {
            ok = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
        } else {
            zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
            if (data == nullptr) {
                ok = false;
            } else if (zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
                zip_source_free(data);
                ok = false;
            }
        }
        if (!ok)
            break;
    }
    if (!ok || zip_close(archive) != 0) {
        message = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(source);
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(source) != 0) {
        message = "cannot read the written archive";
        zip_source_free(source);
        return false;
    }
    ok = zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.size));
        ok = zip_source_read(source, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
    }
    zip_source_close(source);
    zip_source_free(source);
    if (!ok)
        message = "cannot read the written archive";
    return ok;
}

// --- cells --------------------------------------------------------------------

// Column and row of an "A1" reference; 0 for parts that are missing.
void parse_reference(std::string_view ref, int& row, int& column)
{
    row = 0;
    column = 0;
    std::size_t i = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        column = column * 26 + (ascii_lower(ref[i]) - 'a' + 1);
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
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string number_text(double value)
{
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
        const auto c = static_cast<unsigned char>(text[i]);
        // A carriage return too: a reader would turn it into a line feed.
        if (c < 0x20 && c != '\t' && c != '\n') {
            out += "_x00";
            out += hex[c >> 4];
            out += hex[c & 15];
            out += '_';
        } else if (c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && is_hex(text[i + 2]) &&
                   is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_') {
            out += "_x005F_";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool needs_space_preserved(std::string_view text)
{
    return !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                             text.back() == '\t' || text.find("  ") != std::string_view::npos ||
                             text.find('\t') != std::string_view::npos);
}

// --- case folding of sheet names ----------------------------------------------

std::u32string folded(std::string_view utf8)
{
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
        if (i + static_cast<std::size_t>(extra) >= utf8.size()) {
            cp = c;  // a cut sequence: its bytes count one by one
            extra = 0;
        }
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += 1 + static_cast<std::size_t>(extra);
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
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    std::string out;
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        const unsigned cp = (b >= 0x80 && b < 0xA0) ? high[b - 0x80] : b;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string cell_reference(int row, int column)
{
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

workbook workbook::blank()
{
    workbook book;
    book.parts_ = {
        {"[Content_Types].xml", blank_content_types},
        {"_rels/.rels", blank_package_relationships},
        {"xl/workbook.xml", blank_workbook},
        {"xl/_rels/workbook.xml.rels", blank_workbook_relationships},
        {"xl/worksheets/sheet1.xml", blank_sheet},
        {"xl/styles.xml", blank_styles},
    };
    book.sheets_.push_back({"Sheet1", "xl/worksheets/sheet1.xml", true, {}});
    book.workbook_part_ = "xl/workbook.xml";
    return book;
}

workbook::part* workbook::find_part(std::string_view name)
{
    for (auto& p : parts_)
        if (same_part_name(p.name, name))
            return &p;
    return nullptr;
}

bool workbook::open(const std::string& path, std::string& error)
{
    *this = workbook();
    std::string bytes;
    if (!platform::read_file_binary(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    const std::string not_a_workbook = path + ": not an Office Open XML workbook";
    std::vector<zip_entry> entries;
    if (!read_package(bytes, entries)) {
        error = not_a_workbook;
        return false;
    }
    for (auto& e : entries)
        parts_.push_back({std::move(e.name), std::move(e.data)});

    // The package names its workbook part; the workbook lists its sheets.
    std::vector<relationship> package_rels;
    const part* package_rels_part = find_part("_rels/.rels");
    if (find_part("[Content_Types].xml") == nullptr || package_rels_part == nullptr ||
        !read_relationships(package_rels_part->data, package_rels)) {
        error = not_a_workbook;
        return false;
    }
    for (const auto& r : package_rels)
        if (!r.external && ends_with(r.type, "/officeDocument"))
            workbook_part_ = resolve_target("", r.target);
    const part* book_part = workbook_part_.empty() ? nullptr : find_part(workbook_part_);
    pugi::xml_document book_doc;
    if (book_part == nullptr || !book_doc.load_buffer(book_part->data.data(), book_part->data.size(), parse_options) ||
        !is_element(book_doc.document_element(), "workbook", spreadsheet_ns)) {
        error = not_a_workbook;
        return false;
    }
    std::vector<relationship> book_rels;
    if (const part* p = find_part(relationships_part(workbook_part_)))
        read_relationships(p->data, book_rels);

    const pugi::xml_node sheet_list = child_element(book_doc.document_element(), "sheets", spreadsheet_ns);
    for (pugi::xml_node n : sheet_list.children()) {
        if (!is_element(n, "sheet", spreadsheet_ns))
            continue;
        sheet s;
        s.name = n.attribute("name").value();
        const std::string_view id = relationship_id(n).value();
        for (const auto& r : book_rels) {
            if (r.id == id && !r.external) {
                s.part_name = resolve_target(folder_of(workbook_part_), r.target);
                s.worksheet = ends_with(r.type, "/worksheet") && find_part(s.part_name) != nullptr;
            }
        }
        sheets_.push_back(std::move(s));
    }
    if (sheets_.empty()) {
        error = path + ": the workbook has no sheets";
        return false;
    }
    opened_ = true;
    return true;
}

int workbook::find_sheet(std::string_view name) const
{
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

// Writes the pending cells into the sheet's XML: rows and cells stay in order,
// a replaced cell keeps its style, its formula and old value go.
bool workbook::fill_sheet(sheet& s, bool& formula_replaced, std::string& error)
{
    part* p = find_part(s.part_name);
    pugi::xml_document doc;
    if (p == nullptr || !doc.load_buffer(p->data.data(), p->data.size(), parse_options) ||
        !is_element(doc.document_element(), "worksheet", spreadsheet_ns)) {
        error = "the sheet \"" + s.name + "\" cannot be read";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node data = child_element(root, "sheetData", spreadsheet_ns);
    if (!data) {
        error = "the sheet \"" + s.name + "\" has no cell data";
        return false;
    }
    const std::string prefix = prefix_with_colon(data);
    const std::string row_tag = prefix + "row";
    const std::string cell_tag = prefix + "c";

    // Rows by number; a row without a number follows the one before it.
    std::map<int, pugi::xml_node> rows;
    int previous = 0;
    for (pugi::xml_node row : data.children()) {
        if (!is_element(row, "row", spreadsheet_ns))
            continue;
        int r = attribute_int(row, "r");
        if (r <= 0) {
            r = previous + 1;
            row.remove_attribute("r");
            row.append_attribute("r").set_value(r);
        }
        if (r <= previous) {
            error = "the rows of sheet \"" + s.name + "\" are out of order";
            return false;
        }
        rows[r] = row;
        previous = r;
    }

    const bool had_rows = !rows.empty();
    int first_row = 0, last_row = 0, first_column = 0, last_column = 0;
    auto it = s.pending.begin();
    while (it != s.pending.end()) {
        const int r = it->first.first;
        pugi::xml_node row = rows.count(r) ? rows[r] : pugi::xml_node();
        std::map<int, pugi::xml_node> cells;
        if (row) {
            int previous_column = 0;
            for (pugi::xml_node c : row.children()) {
                if (!is_element(c, "c", spreadsheet_ns))
                    continue;
                int ref_row = 0, column = 0;
                parse_reference(c.attribute("r").value(), ref_row, column);
                if (column <= 0) {
                    column = previous_column + 1;
                    c.remove_attribute("r");
                    c.append_attribute("r").set_value(cell_reference(r, column).c_str());
                }
                cells[column] = c;
                previous_column = column;
            }
        }
        for (; it != s.pending.end() && it->first.first == r; ++it) {
            const int column = it->first.second;
            const cell_value& v = it->second;
            const bool clears = v.is_text && v.text.empty();
            pugi::xml_node cell = cells.count(column) ? cells[column] : pugi::xml_node();
            if (!cell && clears)
                continue;
            if (!row) {
                const auto next = rows.upper_bound(r);
                row = next == rows.end() ? data.append_child(row_tag.c_str())
                                         : data.insert_child_before(row_tag.c_str(), next->second);
                row.append_attribute("r").set_value(r);
                rows[r] = row;
            }
            row.remove_attribute("spans");
            if (!cell) {
                const auto next = cells.upper_bound(column);
                cell = next == cells.end() ? row.append_child(cell_tag.c_str())
                                           : row.insert_child_before(cell_tag.c_str(), next->second);
                cell.append_attribute("r").set_value(cell_reference(r, column).c_str());
                cells[column] = cell;
            }
            // The old content goes; a formula that other cells share cannot.
            for (pugi::xml_node child = cell.first_child(); child;) {
                const pugi::xml_node next = child.next_sibling();
                const std::string_view local = local_of(child.name());
                if (local == "f" && child.attribute("ref")) {
                    error = "cell " + cell_reference(r, column) + " of sheet \"" + s.name +
                            "\" holds a formula that other cells share";
                    return false;
                }
                if (local == "f")
                    formula_replaced = true;
                if (local == "f" || local == "v" || local == "is")
                    cell.remove_child(child);
                child = next;
            }
            cell.remove_attribute("t");
            cell.remove_attribute("cm");
            cell.remove_attribute("vm");
            if (clears)
                continue;
            const pugi::xml_node extension = child_element(cell, "extLst", spreadsheet_ns);
            if (v.is_text) {
                cell.append_attribute("t").set_value("inlineStr");
                const std::string is_tag = prefix + "is";
                const std::string t_tag = prefix + "t";
                pugi::xml_node is = extension ? cell.insert_child_before(is_tag.c_str(), extension)
                                              : cell.append_child(is_tag.c_str());
                pugi::xml_node t = is.append_child(t_tag.c_str());
                if (needs_space_preserved(v.text))
                    t.append_attribute("xml:space").set_value("preserve");
                t.text().set(escape_cell_text(v.text).c_str());
            } else {
                const std::string v_tag = prefix + "v";
                pugi::xml_node value = extension ? cell.insert_child_before(v_tag.c_str(), extension)
                                                 : cell.append_child(v_tag.c_str());
                value.text().set(number_text(v.number).c_str());
            }
            if (first_row == 0 || r < first_row)
                first_row = r;
            if (r > last_row)
                last_row = r;
            if (first_column == 0 || column < first_column)
                first_column = column;
            if (column > last_column)
                last_column = column;
        }
    }

    // The used range grows to take in the new cells.
    if (pugi::xml_node dimension = child_element(root, "dimension", spreadsheet_ns); dimension && first_row > 0) {
        const std::string_view ref = dimension.attribute("ref").value();
        const auto colon = ref.find(':');
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        parse_reference(ref.substr(0, colon), r1, c1);
        if (colon == std::string_view::npos)
            r2 = r1, c2 = c1;
        else
            parse_reference(ref.substr(colon + 1), r2, c2);
        // An empty sheet's range is A1 alone, which holds nothing.
        const bool empty_before = !had_rows || r1 <= 0 || c1 <= 0;
        if (!empty_before) {
            first_row = std::min(first_row, r1);
            first_column = std::min(first_column, c1);
            last_row = std::max(last_row, r2);
            last_column = std::max(last_column, c2);
        }
        std::string range = cell_reference(first_row, first_column);
        if (first_row != last_row || first_column != last_column)
            range += ":" + cell_reference(last_row, last_column);
        dimension.remove_attribute("ref");
        dimension.append_attribute("ref").set_value(range.c_str());
    }

    p->data = serialize(doc);
    s.pending.clear();
    return true;
}

// Without its formula a cell must leave the calculation chain; the chain is
// dropped as a whole (spreadsheet programs rebuild it).
bool workbook::drop_calculation_chain(std::string& error)
{
    part* rels = find_part(relationships_part(workbook_part_));
    if (rels == nullptr)
        return true;
    pugi::xml_document doc;
    if (!doc.load_buffer(rels->data.data(), rels->data.size(), parse_options)) {
        error = "the workbook's relationships cannot be read";
        return false;
    }
    std::string chain;
    for (pugi::xml_node n = doc.document_element().first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        if (is_element(n, "Relationship", package_relationship_ns) &&
            ends_with(n.attribute("Type").value(), "/calcChain")) {
            chain = resolve_target(folder_of(workbook_part_), n.attribute("Target").value());
            doc.document_element().remove_child(n);
        }
        n = next;
    }
    if (chain.empty())
        return true;
    rels->data = serialize(doc);
    for (auto p = parts_.begin(); p != parts_.end(); ++p) {
        if (same_part_name(p->name, chain)) {
            parts_.erase(p);
            break;
        }
    }
    part* types = find_part("[Content_Types].xml");
    pugi::xml_document types_doc;
    if (types == nullptr || !types_doc.load_buffer(types->data.data(), types->data.size(), parse_options)) {
        error = "the package's content types cannot be read";
        return false;
    }
    for (pugi::xml_node n = types_doc.document_element().first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        if (is_element(n, "Override", content_types_ns) &&
            same_part_name(n.attribute("PartName").value(), "/" + chain))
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
    part* p = find_part(workbook_part_);
    pugi::xml_document doc;
    if (p == nullptr || !doc.load_buffer(p->data.data(), p->data.size(), parse_options)) {
        error = "the workbook part cannot be read";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node calc = child_element(root, "calcPr", spreadsheet_ns);
    if (!calc) {
        // calcPr stands after the sheets and defined names, before these.
        static const std::initializer_list<std::string_view> later = {
            "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
            "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst",
        };
        pugi::xml_node before;
        for (pugi::xml_node n : root.children()) {
            if (n.type() == pugi::node_element && one_of(local_of(n.name()), later)) {
                before = n;
                break;
            }
        }
        const std::string tag = prefix_with_colon(root) + "calcPr";
        calc = before ? root.insert_child_before(tag.c_str(), before) : root.append_child(tag.c_str());
    }
    calc.remove_attribute("fullCalcOnLoad");
    calc.append_attribute("fullCalcOnLoad").set_value("1");
    p->data = serialize(doc);
    return true;
}

bool workbook::save(const std::string& path, std::string& error)
{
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
        changed_ = false;
    }

    std::vector<entry_view> entries;
    for (const auto& p : parts_)
        entries.emplace_back(p.name, p.data);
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

}  // namespace tabulix::xlhost

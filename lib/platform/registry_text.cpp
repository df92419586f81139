// The REGEDIT4 text form of the registry: reading and writing, no file access.
#include <algorithm>
#include <cstdio>

#include "platform/ascii.h"
#include "platform/registry_text.h"

namespace tabulix::platform {

namespace {

// True when `path` is `base` or lies below it.
bool is_at_or_below(std::string_view path, std::string_view base)
{
    if (path.size() < base.size() || !ascii_equal_ignoring_case(path.substr(0, base.size()), base))
        return false;
    // The match must end at a whole path part: below the base "A\B", "A\B\C" has a backslash at
    // index 3 and counts, while "A\BC" has a 'C' there and does not.
    return path.size() == base.size() || path[base.size()] == '\\';
}

std::string_view trim(std::string_view text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
        --to;
    return text.substr(from, to - from);
}

// A key's path without blanks and backslashes at its ends ("X\\ \\" is "X"),
// so that the path written back reads as the same path again.
std::string key_path(std::string_view text)
{
    std::size_t size = 0;
    do {
        size = text.size();
        text = trim(text);
        while (!text.empty() && text.back() == '\\')
            text.remove_suffix(1);
    } while (text.size() != size);
    return std::string(text);
}

// Reads a text in double quotes that starts at text[pos]; pos moves behind the
// closing quote. False when the closing quote is missing.
bool read_quoted(std::string_view text, std::size_t& pos, std::string& out)
{
    out.clear();
    // The caller makes sure that text[pos] is the opening quote; it is skipped unchecked. On
    // failure pos keeps its old value, though out may hold part of the text.
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return true;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            out += text[++i];
            continue;
        }
        out += c;
    }
    return false;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = ascii_lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of hex data ("41,42,00"); false when it is not a list of hex bytes.
bool hex_bytes(std::string_view list, std::string& bytes)
{
    bytes.clear();
    std::size_t pos = 0;
    while (true) {
        while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t'))
            ++pos;
        if (pos >= list.size())
            return bytes.empty();  // nothing, or a dangling comma
        int value = 0, digits = 0;
        // Takes one or two digits per byte: "4" is accepted as 0x04, while "414" gives 0x41 and
        // then fails because the next character is not a comma.
        while (pos < list.size() && hex_digit(list[pos]) >= 0 && digits < 2) {
            value = value * 16 + hex_digit(list[pos++]);
            ++digits;
        }
        if (digits == 0)
            return false;
        bytes += static_cast<char>(value);
        while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t'))
            ++pos;
        if (pos >= list.size())
            return true;
        if (list[pos++] != ',')
            return false;
    }
}

void escape_into(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

// The cast keeps bytes from 0x80 up out of the test where char is signed; accented letters would
// otherwise count as control characters. Tab, carriage return and line feed do count.
bool has_control_char(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Splits the text into lines without their line ends.
std::vector<std::string_view> split_lines(std::string_view text)
{
    // The lines are views into the text, which has to outlive them. A line end at the very end of
    // the text adds no empty line after it.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Goes through the lines once and applies them in order, as an import would: later values replace
// earlier ones, and deletions act on what was read before them. Lines that do not fit the form are
// skipped without an error, and comments are not kept in the document.
reg_document parse_reg_text(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    reg_document document;
    std::vector<std::string_view> lines = split_lines(text);
    // An index rather than a pointer, since adding a key may move the others.
    std::ptrdiff_t current = -1;  // index of the key that value lines belong to
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = trim(lines[i]);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // Reset before the header is checked, so that values under a broken, empty or deleting
            // header are dropped instead of landing in the key before it. It also keeps no stale
            // index across the erase below.
            current = -1;
            std::size_t close = line.rfind(']');
            if (close == std::string_view::npos)
                continue;
            std::string_view inside = trim(line.substr(1, close - 1));
            if (!inside.empty() && inside.front() == '-') {
                std::string path = key_path(inside.substr(1));
                // "[-path]" removes the key together with its subkeys. A later header with the
                // same path starts an empty key again.
                std::erase_if(document.keys, [&](const reg_key& k) { return is_at_or_below(k.path, path); });
                continue;
            }
            std::string path = key_path(inside);
            if (path.empty())
                continue;
            // A second header for the same path, in whatever letter case, adds to the first
            // section, and the first spelling stays.
            auto found = std::find_if(document.keys.begin(), document.keys.end(),
                                      [&](const reg_key& k) { return ascii_equal_ignoring_case(k.path, path); });
            if (found == document.keys.end()) {
                document.keys.push_back(reg_key{path, {}});
                found = document.keys.end() - 1;
            }
            current = found - document.keys.begin();
            continue;
        }
        if (current < 0)
            continue;
        reg_value value;
        std::size_t pos = 0;
        // "@" leaves the name empty, which is how the default value is held; a quoted empty name
        // "" means the same value.
        if (line.front() == '@') {
            pos = 1;
        } else if (line.front() != '"' || !read_quoted(line, pos, value.name)) {
            continue;
        }
        std::string_view rest = trim(line.substr(pos));
        if (rest.empty() || rest.front() != '=')
            continue;
        rest = trim(rest.substr(1));
        reg_key& key = document.keys[static_cast<std::size_t>(current)];
        // An unquoted minus deletes the value; the quoted text "-" is ordinary string data and
        // goes to the branch below.
        if (rest == "-") {
            remove_reg_value(key, value.name);
            continue;
        }
        if (!rest.empty() && rest.front() == '"') {
            std::size_t end = 0;
            if (!read_quoted(rest, end, value.data))
                continue;
            set_reg_value(key, std::move(value));
            continue;
        }
        // A final backslash continues the data on the next line; on the last
        // line of the text it continues into nothing.
        std::string data(rest);
        // Each round removes one backslash and may take in one more line, so the loop ends.
        // Advancing i here keeps the outer loop from reading the joined lines again as values.
        // "hex(1):41,\" followed by "  42,00" becomes "hex(1):41,42,00".
        while (!data.empty() && data.back() == '\\') {
            data.pop_back();
            if (i + 1 < lines.size())
                data += trim(lines[++i]);
        }
        // Typed data is a type name ("dword", "hex(2)") and its text; a line
        // joined into something else, or holding a control character, is none.
        const bool typed = !data.empty() && ((data[0] >= 'a' && data[0] <= 'z') || (data[0] >= 'A' && data[0] <= 'Z'));
        // The data is later written back as it stands on a single line, so a stray control
        // character must not get in.
        if (!typed || has_control_char(data))
            continue;
        value.data = std::move(data);
        value.is_string = false;
        set_reg_value(key, std::move(value));
    }
    return document;
}

// The output can be read again by parse_reg_text. Typed data goes out unchanged and on one line,
// even if it was read from several.
std::string format_reg_text(const reg_document& document)
{
    std::string out = "REGEDIT4\n\n";
    for (const auto& key : document.keys) {
        out += '[';
        out += key.path;
        out += "]\n";
        for (const auto& v : key.values) {
            if (v.name.empty())
                out += '@';
            else
                escape_into(out, v.name);
            out += '=';
            if (!v.is_string) {
                // A quoted string has to fit on one line, so text with control characters is
                // written as hex bytes with a closing zero: "a", tab, "b" becomes
                // hex(1):61,09,62,00. After reading, such a value is typed data, which
                // reg_string_value turns back into text.
                out += v.data;
            } else if (has_control_char(v.data)) {
                out += "hex(1):";
                // Room for two digits, the comma and the terminating zero. The bytes are taken as
                // unsigned char so that each one prints as two digits.
                char byte[4];
                for (unsigned char c : v.data) {
                    std::snprintf(byte, sizeof byte, "%02x,", c);
                    out += byte;
                }
                out += "00";
            } else {
                escape_into(out, v.data);
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

// Keeps names unique within a key, ignoring ASCII letter case. A replaced value keeps its place in
// the order but takes the new spelling of the name, the new data and the new kind.
void set_reg_value(reg_key& key, reg_value value)
{
    for (auto& v : key.values) {
        if (ascii_equal_ignoring_case(v.name, value.name)) {
            v = std::move(value);
            return;
        }
    }
    key.values.push_back(std::move(value));
}

bool remove_reg_value(reg_key& key, std::string_view name)
{
    return std::erase_if(key.values, [&](const reg_value& v) { return ascii_equal_ignoring_case(v.name, name); }) > 0;
}

// Finds a key that has a section of its own; one known through its subkeys alone gives null,
// although reg_key_opens reports it. The pointer holds until the vector of keys changes.
reg_key* find_reg_key(reg_document& document, std::string_view path)
{
    for (auto& key : document.keys)
        if (ascii_equal_ignoring_case(key.path, path))
            return &key;
    return nullptr;
}

const reg_key* find_reg_key(const reg_document& document, std::string_view path)
{
    for (const auto& key : document.keys)
        if (ascii_equal_ignoring_case(key.path, path))
            return &key;
    return nullptr;
}

// With only a section for "A\B\C" in the document, "A\B" and "A" open as well. A root therefore
// opens once there is a section at or below it.
bool reg_key_opens(const reg_document& document, std::string_view path)
{
    return std::any_of(document.keys.begin(), document.keys.end(),
                       [&](const reg_key& k) { return is_at_or_below(k.path, path); });
}

bool reg_string_value(const reg_key& key, std::string_view name, std::string& value)
{
    value.clear();
    for (const auto& v : key.values) {
        if (!ascii_equal_ignoring_case(v.name, name))
            continue;
        if (v.is_string) {
            value = v.data;
            return true;
        }
        std::string_view data = v.data;
        // Both string types in hex form are decoded, the prefix in either letter case; references
        // in hex(2) text are returned unexpanded. Other types, such as dword, fall through to
        // false.
        for (std::string_view prefix : {"hex(1):", "hex(2):"}) {
            if (data.size() >= prefix.size() && ascii_equal_ignoring_case(data.substr(0, prefix.size()), prefix)) {
                if (!hex_bytes(data.substr(prefix.size()), value)) {
                    value.clear();
                    return false;
                }
                // Without a zero byte find gives npos, and min then keeps the full length.
                // "41,42,00" decodes to three bytes and is cut to "AB".
                value.resize(std::min(value.size(), value.find('\0')));  // the string ends at its zero byte
                return true;
            }
        }
        return false;
    }
    return false;
}

// These names begin every path that full_path builds, so they must match the section headers in
// the file, apart from letter case.
const char* reg_root_name(registry_root root)
{
    switch (root) {
    case registry_root::classes_root: return "HKEY_CLASSES_ROOT";
    case registry_root::current_user: return "HKEY_CURRENT_USER";
    case registry_root::local_machine: return "HKEY_LOCAL_MACHINE";
    }
    return "";
}

}  // namespace tabulix::platform

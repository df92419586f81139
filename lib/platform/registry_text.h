// The REGEDIT4 text form of the registry: pure functions over texts, used by
// the file-backed registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace tabulix::platform {

// Reading: an optional "REGEDIT4" (or version 5) header line; "[KEY]" starts a
// key, "[-KEY]" deletes a key with its subkeys; value lines `"name"=DATA` or
// `@=DATA`, where DATA is a string in double quotes (\\ stands for a backslash,
// \" for a double quote, any other backslash is kept as it is), "-" (the value is
// deleted), or typed data (dword:..., hex:..., hex(n):...) whose lines may be
// continued by a final backslash. Lines beginning with ';' are comments. CR LF
// and LF both end a line. Key paths and value names compare without regard to
// the case of ASCII letters; a repeated key or value takes the place of the
// earlier one. Lines that fit none of these forms are skipped.
//
// Writing: "REGEDIT4", an empty line, then every key as "[KEY]", its values and
// an empty line; lines end with "\n". A string holding a control character is
// written as hex(1) data (its bytes and a closing zero byte) so that it cannot
// break the line structure; hex(1) and hex(2) data read back as strings.

struct reg_value {
    std::string name;       // "" = the default value ("@")
    std::string data;       // the string, or the typed data text (e.g. "dword:00000001")
    bool is_string = true;  // false: `data` is typed data, kept as read
};

struct reg_key {
    std::string path;  // full path with the root name ("HKEY_LOCAL_MACHINE\\SOFTWARE\\x")
    std::vector<reg_value> values;
};

struct reg_document {
    std::vector<reg_key> keys;
};

reg_document parse_reg_text(std::string_view text);
std::string format_reg_text(const reg_document& document);

// The key of a path (compared without regard to case); nullptr when missing.
reg_key* find_reg_key(reg_document& document, std::string_view path);
const reg_key* find_reg_key(const reg_document& document, std::string_view path);

// True when the path names a key of the document or lies above one.
bool reg_key_opens(const reg_document& document, std::string_view path);

// Adds a value to a key or replaces the value of the same name.
void set_reg_value(reg_key& key, reg_value value);
// Removes the value of a name; false when the key has none.
bool remove_reg_value(reg_key& key, std::string_view name);

// The string of a value of a key: hex(1) and hex(2) data read as strings too.
// False when the value is missing or holds no string.
bool reg_string_value(const reg_key& key, std::string_view name, std::string& value);

// The root name of a registry root ("HKEY_LOCAL_MACHINE").
const char* reg_root_name(registry_root root);

}  // namespace tabulix::platform

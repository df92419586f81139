// Registry: string values of registry keys.
//
// Windows uses the system registry. Elsewhere the registry is a text file in the
// form of a REGEDIT4 export, named by the environment variable TABULIX_REGISTRY
// (default $HOME/.config/tabulix/registry.reg); every change rewrites it in one
// step through a temporary file beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulix::platform {

enum class registry_root { classes_root, current_user, local_machine };

// Key paths below a root use backslashes ("SOFTWARE\\maker\\program"). The value
// name "" is the key's default value.

// True when the key opens (it exists).
bool registry_key_exists(registry_root root, const std::string& key);

// Reads a string value. False (value emptied) when the key does not open, or the
// value is missing or holds no string.
bool registry_read_string(registry_root root, const std::string& key, const std::string& name,
                          std::string& value);

// Sets a string value of an existing key. False when the key does not open or
// cannot be written.
bool registry_write_string(registry_root root, const std::string& key, const std::string& name,
                           const std::string& value);

// Deletes a value of an existing key. False when there was nothing to delete or
// the key cannot be written.
bool registry_delete_value(registry_root root, const std::string& key, const std::string& name);

// --- The REGEDIT4 text form --------------------------------------------------
//
// Pure functions over texts, used by the file-backed registry.
//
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
    std::string name;        // "" = the default value ("@")
    std::string data;        // the string, or the typed data text (e.g. "dword:00000001")
    bool is_string = true;   // false: `data` is typed data, kept as read
};

struct reg_key {
    std::string path;        // full path with the root name ("HKEY_LOCAL_MACHINE\\SOFTWARE\\x")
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

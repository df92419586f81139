// Registry: string values of registry keys.
//
// Windows uses the system registry. Elsewhere the registry is a text file in the
// form of a REGEDIT4 export, named by the environment variable TABULIX_REGISTRY
// (default $HOME/.config/tabulix/registry.reg); every change rewrites it in one
// step through a temporary file beside it (registry_text.h reads and writes
// that form).
#pragma once

#include <string>

namespace tabulix::platform {

enum class registry_root { classes_root, current_user, local_machine };

// Key paths below a root use backslashes ("SOFTWARE\\maker\\program"). The value
// name "" is the key's default value.

// True when the key opens (it exists).
bool registry_key_exists(registry_root root, const std::string& key);

// Reads a string value. False (value emptied) when the key does not open, or the
// value is missing or holds no string.
bool registry_read_string(registry_root root, const std::string& key, const std::string& name, std::string& value);

// Sets a string value of an existing key. False when the key does not open or
// cannot be written.
bool registry_write_string(registry_root root, const std::string& key, const std::string& name,
                           const std::string& value);

// Deletes a value of an existing key. False when there was nothing to delete or
// the key cannot be written.
bool registry_delete_value(registry_root root, const std::string& key, const std::string& name);

// A string value that may hold any character, as UTF-8 text, and whether it is
// of the kind whose %NAME% references the system expands (as a user's PATH is).
// Windows reads and writes it through the wide-character registry, so that no
// character outside the ANSI code page is lost; elsewhere it is a string value
// as above, its bytes as stored, never expandable. Read: false (value emptied)
// as for registry_read_string. Write: creates the key when it is missing on
// Windows, needs an existing key elsewhere; false when it cannot be written.
bool registry_read_unicode(registry_root root, const std::string& key, const std::string& name, std::string& utf8,
                           bool& expandable);
bool registry_write_unicode(registry_root root, const std::string& key, const std::string& name,
                            const std::string& utf8, bool expandable);

}  // namespace tabulix::platform

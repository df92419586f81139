// The registry as a REGEDIT4 text file (systems without a registry).
#include "platform/registry_text.h"
#include "platform/system.h"
#include "platform/textfile.h"

namespace tabulix::platform {

namespace {

std::string registry_file()
{
    // The path is worked out afresh on each call, so load and store follow a changed variable from
    // their next call on.
    std::string path = environment("TABULIX_REGISTRY");
    // A variable set to an empty text counts as unset, because environment() returns an empty text
    // for both.
    if (path.empty())
        path = environment("HOME") + "/.config/tabulix/registry.reg";
    return path;
}

// Joins root and key in the form the section headers have: current_user with "\SOFTWARE\maker\"
// gives "HKEY_CURRENT_USER\SOFTWARE\maker". An empty key, or one of backslashes alone, gives the
// root's name without a separator.
std::string full_path(registry_root root, const std::string& key)
{
    std::string path = reg_root_name(root);
    std::string_view rest = key;
    while (!rest.empty() && rest.front() == '\\')
        rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == '\\')
        rest.remove_suffix(1);
    if (!rest.empty()) {
        path += '\\';
        path += rest;
    }
    return path;
}

// A missing file is an empty registry.
reg_document load()
{
    std::string text;
    // A file that cannot be read counts as empty too. Writing and deleting both need a key that is
    // already there, so they return false before store and leave the file alone.
    if (!read_file_binary(registry_file(), text))
        return {};
    return parse_reg_text(text);
}

// Replaces the file in one step: readers see the old or the new registry.
bool store(const reg_document& document)
{
    text_writer out;
    if (!out.open(registry_file(), write_mode::replace_on_commit))
        return false;
    out.write(format_reg_text(document));
    return out.commit();
}

}  // namespace

bool registry_key_exists(registry_root root, const std::string& key)
{
    return reg_key_opens(load(), full_path(root, key));
}

bool registry_read_string(registry_root root, const std::string& key, const std::string& name, std::string& value)
{
    value.clear();
    reg_document document = load();
    // The pointer leads into the local document, so the value is copied out before that goes. A
    // key that exists through its subkeys alone has no section, hence no values to read.
    const reg_key* found = find_reg_key(document, full_path(root, key));
    return found && reg_string_value(*found, name, value);
}

bool registry_write_string(registry_root root, const std::string& key, const std::string& name,
                           const std::string& value)
{
    reg_document document = load();
    std::string path = full_path(root, key);
    if (!reg_key_opens(document, path))
        return false;
    reg_key* found = find_reg_key(document, path);
    if (!found) {
        // The key exists through its subkeys only: it gets a section of its own.
        document.keys.push_back(reg_key{path, {}});
        // Taken after push_back, which may move the vector's elements.
        found = &document.keys.back();
    }
    set_reg_value(*found, reg_value{name, value, true});
    return store(document);
}

bool registry_delete_value(registry_root root, const std::string& key, const std::string& name)
{
    reg_document document = load();
    reg_key* found = find_reg_key(document, full_path(root, key));
    // When nothing is removed the file is not rewritten. A key that loses its last value keeps its
    // section, so it still exists afterwards.
    if (!found || !remove_reg_value(*found, name))
        return false;
    return store(document);
}

bool registry_read_unicode(registry_root root, const std::string& key, const std::string& name, std::string& utf8,
                           bool& expandable)
{
    expandable = false;
    return registry_read_string(root, key, name, utf8);
}

// The flag for expandable text is dropped: the value is stored as a plain string, and
// registry_read_unicode reports false for it.
bool registry_write_unicode(registry_root root, const std::string& key, const std::string& name,
                            const std::string& utf8, bool)
{
    return registry_write_string(root, key, name, utf8);
}

}  // namespace tabulix::platform

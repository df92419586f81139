// Feeds arbitrary bytes as a registry file in the REGEDIT4 text form: parsed,
// written and parsed again, the written text must come back the same and every
// key and string value must survive; then the file-backed registry reads and
// changes a value of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/registry_text.h"
#include "platform/system.h"

namespace {

using namespace tabulix::platform;
using tabulix::fuzz::check;

// A string value up to its first zero byte (a registry string ends there).
std::string string_part(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const reg_document document = parse_reg_text(input);
    const std::string written = format_reg_text(document);
    const reg_document again = parse_reg_text(written);
    check(format_reg_text(again) == written, "a written registry reads back to the same text");
    check(again.keys.size() == document.keys.size(), "every key survives writing");
    for (const reg_key& key : document.keys) {
        const reg_key* found = find_reg_key(again, key.path);
        check(found != nullptr, "a key is found again by its path");
        check(reg_key_opens(again, key.path), "a key opens");
        for (const reg_value& value : key.values) {
            std::string before, after;
            const bool had = reg_string_value(key, value.name, before);
            const bool has = reg_string_value(*found, value.name, after);
            check(had == has && string_part(before) == string_part(after), "a string value survives writing");
        }
    }

    // The registry file: a value written into the first key reads back.
    static const bool environment_set = [] {
        return set_environment("TABULIX_REGISTRY", tabulix::fuzz::scratch_folder() + "registry.reg");
    }();
    check(environment_set, "the registry file is set");
    tabulix::fuzz::input_file(data, size, "registry.reg");
    for (const registry_root root : {registry_root::local_machine, registry_root::classes_root}) {
        const std::string prefix = std::string(reg_root_name(root)) + "\\";
        for (const reg_key& key : document.keys) {
            if (key.path.size() <= prefix.size() || key.path.compare(0, prefix.size(), prefix) != 0)
                continue;
            const std::string subkey = key.path.substr(prefix.size());
            if (subkey.find_first_of("\r\n") != std::string::npos || subkey.front() == '\\' || subkey.back() == '\\')
                continue;
            check(registry_key_exists(root, subkey), "a key of the file exists");
            std::string value;
            registry_read_string(root, subkey, "Desktop", value);
            check(registry_write_string(root, subkey, "Desktop", "C:\\out\\ \"x\"\t"), "a value is written");
            check(registry_read_string(root, subkey, "Desktop", value) && value == "C:\\out\\ \"x\"\t",
                  "the value reads back");
            check(registry_delete_value(root, subkey, "Desktop"), "the value is deleted");
            break;
        }
    }
    return 0;
}

// Feeds arbitrary bytes as a settings file "tabulix.ini": each line through
// the line splitter and the table layout, then the whole file through the
// reader from a folder, and protocol lines through the search table it sets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "protocol/settings.h"

namespace {

using namespace tabulix;

void check_layout(const table_settings& settings)
{
    fuzz::check(settings.column_count >= 0 && settings.column_count <= column_slot_count,
                "column count within the slots");
    fuzz::check(settings.search.highest >= 0 && settings.search.highest <= search_entry_count,
                "search index within the table");
    for (const column_slot& slot : settings.columns) {
        fuzz::check(slot.field >= 0 && slot.field <= static_cast<int>(library_column_keys.size()), "a known field");
        fuzz::check(slot.search_index >= 0 && slot.search_index <= search_entry_count, "a known search entry");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    table_settings settings;
    fuzz::for_each_line(input, [&](std::string_view line) {
        std::string key, number, text;
        const int n = split_settings_line(key, number, text, line);
        fuzz::check(n >= 0, "a settings number is never negative");
        fuzz::check(key.size() <= line.size() && number.size() <= line.size() && text.size() <= line.size(),
                    "the parts come from the line");
        apply_table_setting(settings, line, library_column_keys);
    });
    check_layout(settings);

    fuzz::input_file(data, size, "tabulix.ini");
    table_settings from_file;
    const int columns = read_settings(from_file, fuzz::scratch_folder());
    fuzz::check(columns == from_file.column_count, "read_settings returns the column count");
    check_layout(from_file);
    fuzz::for_each_line(input, [&](std::string_view line) { match_search_table(from_file.search, line); });
    return 0;
}

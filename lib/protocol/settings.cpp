#include "protocol/settings.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_names.h"
#include "platform/system.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace tabulix {

namespace {

bool is_word_end(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The n-th (1-based) word of a line; words are separated by blanks, tabs and
// the line end. Empty when the line has fewer words.
std::string_view nth_word(std::string_view line, int n)
{
    std::size_t pos = 0;
    for (int word = 1;; ++word) {
        while (pos < line.size() && is_word_end(line[pos]))
            ++pos;
        if (pos == line.size())
            return {};
        std::size_t end = pos;
        while (end < line.size() && !is_word_end(line[end]))
            ++end;
        if (word == n)
            return line.substr(pos, end - pos);
        pos = end;
    }
}

// The index (1-10) of a search key "Search_01" ... "Search_10", 0 for any other key.
int search_key_index(std::string_view key)
{
    for (int index = 1; index <= search_entry_count; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, index < 10 ? "Search_0%i" : "Search_%i", index);
        if (key == name)
            return index;
    }
    return 0;
}

bool is_slot_number(int n) { return n >= 1 && n <= column_slot_count; }

void fill_slot(table_settings& settings, int n, int field, int search_index, std::string_view header)
{
    column_slot& slot = settings.columns[static_cast<std::size_t>(n) - 1];
    slot.field = field;
    slot.search_index = search_index;
    slot.header.assign(header);
    settings.column_count = std::max(settings.column_count, n);
}

void clear_layout(table_settings& settings)
{
    settings.columns = {};
    settings.column_count = 0;
    settings.search = {};
}

}  // namespace

int column_key_field(std::span<const std::string_view> column_keys, std::string_view key)
{
    const auto it = std::find(column_keys.begin(), column_keys.end(), key);
    return it == column_keys.end() ? 0 : static_cast<int>(it - column_keys.begin()) + 1;
}

int split_settings_line(std::string& key, std::string& number_text, std::string& text, std::string_view line)
{
    const int length = static_cast<int>(line.size());
    const int key_end = find_blank(line, 1);
    std::string new_key(key_end == 0 ? line : column_view(line, 1, key_end - 1));

    // The number begins at the first digit after the key; without a blank or
    // tab in the line the search starts at its beginning.
    int number_start = 0;
    for (int pos = std::max(key_end, 1); pos <= length; ++pos) {
        if (is_digit_char(char_at(line, pos))) {
            number_start = pos;
            break;
        }
    }
    std::string new_number;
    std::string new_text;
    if (number_start != 0) {
        const int number_end = find_blank(line, number_start);
        new_number.assign(column_view(line, number_start, number_end == 0 ? length : number_end - 1));
        if (number_end != 0) {
            const int text_start = find_nonblank(line, number_end);
            if (text_start != 0)
                new_text.assign(column_view(line, text_start, length));
        }
    }
    const int value = text_to_int(new_number);
    key = std::move(new_key);
    number_text = std::move(new_number);
    text = std::move(new_text);
    return value;
}

std::string open_settings_file(platform::text_reader& reader, std::string_view folder, std::string_view file_name)
{
    const std::string name(file_name);
    for (const std::string& path : {std::string(folder) + name, name, command_line_program_folder() + name}) {
        if (reader.open(path))
            return path;
    }
    return {};
}

bool apply_table_setting(table_settings& settings, std::string_view line, std::span<const std::string_view> column_keys)
{
    std::string key, number_text, text;
    const int n = split_settings_line(key, number_text, text, line);

    if (key == "row_header") {
        settings.row_header = n;
        return true;
    }
    if (const int field = column_key_field(column_keys, key); field != 0) {
        if (is_slot_number(n)) {
            // The second range column takes only one word as its header.
            const std::string_view header = key == "spannweite2" ? nth_word(line, 3) : std::string_view(text);
            fill_slot(settings, n, field, 0, header);
        }
        return true;
    }
    if (const int index = search_key_index(key); index != 0) {
        if (is_slot_number(n)) {
            // The search text is the text without its line end. A last line
            // without line end keeps all its characters.
            std::string_view search_text = text;
            if (!search_text.empty() && search_text.back() == '\n')
                search_text.remove_suffix(1);
            search_entry& entry = settings.search.entries[static_cast<std::size_t>(index) - 1];
            entry.text.assign(search_text);
            settings.search.highest = std::max(settings.search.highest, index);
            fill_slot(settings, n, 0, index, search_text);
        }
        return true;
    }
    return false;
}

int read_settings(table_settings& settings, std::string_view input_folder)
{
    clear_layout(settings);
    platform::text_reader reader;
    if (open_settings_file(reader, input_folder, file_names::suite_settings).empty()) {
        // Without a file: number to mass_named (the keys after count) in
        // columns 1 to 13, without header texts.
        constexpr int default_columns = 13;
        for (int n = 1; n <= default_columns; ++n)
            fill_slot(settings, n, n + 1, 0, "");
        settings.row_header = 0;
        return settings.column_count;
    }
    std::string line;
    while (reader.read_line(line, settings_piece_length))
        apply_table_setting(settings, line, library_column_keys);
    return settings.column_count;
}

void match_search_table(search_table& table, std::string_view line)
{
    for (int index = 1; index <= table.highest; ++index) {
        search_entry& entry = table.entries[static_cast<std::size_t>(index) - 1];
        if (line.find(entry.text) != std::string_view::npos)
            entry.found_line.assign(line);
    }
}

}  // namespace tabulix

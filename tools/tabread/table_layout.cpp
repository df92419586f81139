#include "tabread/table_layout.h"

#include <algorithm>
#include <cstdio>

#include "protocol/settings.h"

namespace tabulix::tabread {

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

}  // namespace

int column_key_field(std::string_view key)
{
    const auto it = std::find(tabread_column_keys.begin(), tabread_column_keys.end(), key);
    return it == tabread_column_keys.end() ? 0 : static_cast<int>(it - tabread_column_keys.begin()) + 1;
}

bool apply_table_setting(table_settings& settings, std::string_view line)
{
    std::string key, number_text, text;
    const int n = split_settings_line(key, number_text, text, line);

    if (key == "row_header") {
        settings.row_header = n;
        return true;
    }
    if (const int field = column_key_field(key); field != 0) {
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

void match_search_table(search_table& table, std::string_view line)
{
    for (int index = 1; index <= table.highest; ++index) {
        search_entry& entry = table.entries[static_cast<std::size_t>(index) - 1];
        if (line.find(entry.text) != std::string_view::npos)
            entry.found_line.assign(line);
    }
}

}  // namespace tabulix::tabread

/*
 * Cuts a settings line into key, number and text by columns counted from 1, and tries a file name
 * in three places in turn. A column of 0 from the find functions means that nothing was found.
 */
#include "protocol/settings.h"

#include <algorithm>

#include "platform/system.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace tabulix {

int split_settings_line(std::string& key, std::string& number_text, std::string& text, std::string_view line)
{
    const int length = static_cast<int>(line.size());
    const int key_end = find_blank(line, 1);
    std::string new_key(key_end == 0 ? line : column_view(line, 1, key_end - 1));

    // The number begins at the first digit after the key; without a blank or
    // tab in the line the search starts at its beginning.
    int number_start = 0;
    // Any digit after the key starts the number, even inside a word: "nominal x2y 5" gives the
    // number text "2y", the value 2 and the text "5".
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
    // Without a digit the number text is empty and the value 0.
    const int value = text_to_int(new_number);
    // The outputs are set last, as line may view one of them.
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

}  // namespace tabulix

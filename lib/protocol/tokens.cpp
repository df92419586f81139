/*
 * Cuts command lines into tokens and paths into parts by searching for 1-based positions and
 * copying the columns between them. A search that finds nothing gives 0, and each caller turns
 * that 0 into its own rule, such as "up to the end" or "no folder". Splitting off the first token
 * is the base step: the command line loop feeds each rest back into it, and the leading number is
 * taken with one or two such splits.
 */
#include "protocol/tokens.h"

#include <utility>

#include "platform/system.h"
#include "protocol/text.h"

namespace tabulix {

namespace {

// Position of the first character at or after start that satisfies pred.
template <typename Pred>
int find_from(std::string_view text, int start, Pred pred)
{
    // Without this a start of 0 or below would wrap to a huge index in the unsigned conversion. A
    // start beyond the end is allowed: the loop does not run and the result is 0.
    if (start < 1)
        start = 1;
    for (std::size_t i = static_cast<std::size_t>(start) - 1; i < text.size(); ++i) {
        if (pred(text[i]))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int length_of(std::string_view text) { return static_cast<int>(text.size()); }

// The position of the last separator of a path, 0 when there is none.
int last_separator(std::string_view path)
{
    const auto pos = path.rfind(platform::path_separator);
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

// The position of the last point of a name that is not its last character, 0
// when there is none.
int inner_last_point(std::string_view name)
{
    const auto pos = name.rfind('.');
    // No earlier point is tried when the name ends with one, so "a.b." has neither stem cut nor
    // extension. A leading point does count: ".ini" gives 1, hence an empty stem.
    if (pos == std::string_view::npos || pos + 1 == name.size())
        return 0;
    return static_cast<int>(pos) + 1;
}

}  // namespace

int find_quote(std::string_view text, int start)
{
    return find_from(text, start, [](char c) { return c == '"'; });
}

int find_blank(std::string_view text, int start) { return find_from(text, start, is_blank_or_tab); }

int find_nonblank(std::string_view text, int start)
{
    return find_from(text, start, [](char c) { return !is_blank_or_tab(c); });
}

bool split_first_token(std::string& token, std::string& rest, std::string_view text)
{
    const int length = length_of(text);
    const int quote = find_quote(text, 1);
    const int first = find_nonblank(text, 1);
    int token_start = 0;
    int token_end = 0;
    int rest_search = 0;
    if (quote == first) {
        // A quoted token (or an empty or all-blank text, where both are 0).
        token_start = first + 1;
        // An unclosed quote takes everything to the end as token. For an all-blank text the search
        // starts at column 1, finds nothing, and the columns become 1 to length.
        int closing = find_quote(text, first + 1);
        if (closing == 0)
            closing = length + 1;
        token_end = closing - 1;
        rest_search = closing + 1;
    } else {
        // A quote inside an unquoted token is an ordinary character: ab"c d" splits into ab"c and
        // d".
        int blank = find_blank(text, first);
        if (blank == 0)
            blank = length + 1;
        token_start = first;
        token_end = blank - 1;
        rest_search = blank;
    }
    // For "a b" c with its quotes, the closing quote is in column 5, the search starts at 6 and
    // the rest at 7. A start past the end gives 0, an empty rest.
    const int rest_start = find_nonblank(text, rest_search);
    // Both pieces are copied before either output is assigned, because text may view the storage
    // of token or rest.
    std::string new_token(column_view(text, token_start, token_end));
    std::string new_rest(rest_start == 0 ? std::string_view() : column_view(text, rest_start, length));
    token = std::move(new_token);
    rest = std::move(new_rest);
    return !rest.empty();
}

std::vector<std::string> command_line_tokens(std::string_view command_line)
{
    std::vector<std::string> tokens;
    std::string token;
    std::string rest(command_line);
    bool more = true;
    while (more) {
        // The rest serves as input and output and gets shorter each round, so the loop ends. An
        // empty quoted token is still pushed.
        more = split_first_token(token, rest, rest);
        tokens.push_back(token);
    }
    return tokens;
}

std::vector<std::string> process_command_line()
{
    if (platform::command_line_is_text)
        return command_line_tokens(platform::command_line_text());
    return platform::argument_vector();
}

std::string quote_if_blank(std::string_view text)
{
    if (find_blank(text, 1) == 0)
        return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string path_folder(std::string_view path)
{
    const int separator = last_separator(path);
    return std::string(separator == 0 ? std::string_view() : column_view(path, 1, separator - 1));
}

std::string path_file_name(std::string_view path)
{
    const int separator = last_separator(path);
    return std::string(column_view(path, separator + 1, length_of(path)));
}

std::string path_stem(std::string_view name)
{
    const int point = inner_last_point(name);
    return std::string(point == 0 ? name : column_view(name, 1, point - 1));
}

std::string path_extension(std::string_view name)
{
    const int point = inner_last_point(name);
    return std::string(point == 0 ? std::string_view() : column_view(name, point, length_of(name)));
}

int take_leading_number(std::string& text)
{
    std::string token;
    std::string rest;
    if (!split_first_token(token, rest, text))
        return 0;
    if (token.empty()) {
        // An empty quoted token is dropped; the next token is looked at.
        text = rest;
        if (!split_first_token(token, rest, text))
            return 0;
    }
    // text_to_int would also accept a sign or stop at a letter, so "-5" and "12a" must be turned
    // away here, with text left holding them.
    for (char c : token) {
        if (!is_digit_char(c))
            return 0;
    }
    text = std::move(rest);
    return text_to_int(token);
}

std::string command_line_program_folder()
{
    const std::vector<std::string> tokens = process_command_line();
    const std::string program = tokens.empty() ? std::string() : tokens[0];
    const int separator = last_separator(program);
    if (separator == 0)
        return std::string(".") + platform::path_separator;
    // The 1-based position equals the length up to and including the separator: "bin/tool" has it
    // at 4, giving "bin/".
    return program.substr(0, static_cast<std::size_t>(separator));
}

}  // namespace tabulix

// Feeds arbitrary bytes as command texts and paths through the token and path
// operations, the code-page conversions and the launcher's rewriting of
// numbered commands, and checks what they promise: a quoted token splits back
// into the text it came from, folder and file name make up the path again,
// stem and extension make up the name again, a rewritten command starts the
// program it names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tabulix/launcher.h"
#include "platform/system.h"
#include "protocol/codepage.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace {

using namespace tabulix;
using namespace tabulix::gui;

void check_tokens(std::string_view text)
{
    // Splitting a text token by token ends, and every rest is shorter.
    std::string token, rest(text);
    for (int guard = 0; !rest.empty(); ++guard) {
        const std::size_t before = rest.size();
        split_first_token(token, rest, rest);
        fuzz::check(rest.size() < before, "a split shortens the rest");
        fuzz::check(rest.empty() || (rest[0] != ' ' && rest[0] != '\t'), "a rest starts with a non-blank");
    }
    // The tokens of a text are at most one more than its blanks.
    const auto tokens = command_line_tokens(text);
    fuzz::check(!tokens.empty(), "a command line has a program token");
    fuzz::check(
        tokens.size() <= static_cast<std::size_t>(std::count_if(
                             text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '"'; })) +
                             1,
        "every further token follows a blank or a quote");

    // A text without double quotes comes back whole from its quoted form.
    if (!text.empty() && text.find('"') == std::string_view::npos) {
        const std::string quoted = quote_if_blank(text);
        fuzz::check((quoted.size() == text.size()) == (text.find_first_of(" \t") == std::string_view::npos),
                    "a text is quoted when it holds a blank");
        split_first_token(token, rest, quoted);
        fuzz::check(token == text && rest.empty(), "a quoted text splits back into the text");
    }

    std::string number_text(text);
    const int number = take_leading_number(number_text);
    fuzz::check(number >= 0, "a leading number is not negative");
    fuzz::check(number_text.size() <= text.size(), "taking a number does not lengthen the text");
}

void check_path(std::string_view path)
{
    const std::string folder = path_folder(path);
    const std::string name = path_file_name(path);
    const std::string stem = path_stem(name);
    const std::string extension = path_extension(name);
    fuzz::check(name.find(platform::path_separator) == std::string::npos, "a file name holds no separator");
    if (path.find(platform::path_separator) != std::string_view::npos)
        fuzz::check(folder + platform::path_separator + name == path, "folder and file name make up the path");
    else
        fuzz::check(folder.empty() && name == path, "a path without separator is a file name");
    fuzz::check(stem + extension == name, "stem and extension make up the name");
    fuzz::check(extension.empty() || (extension[0] == '.' && extension.size() > 1),
                "an extension starts with its point");
}

void check_launch(std::string_view text)
{
    std::string command(text);
    const int number = rewrite_numbered_command(command);
    fuzz::check(number >= 0, "a command number is not negative");
    if (number == 0)
        fuzz::check(command.size() <= text.size(), "a command without number is not lengthened");
    const auto plan = plan_launch(command);
    fuzz::check(plan.has_value() == (command.find_first_not_of(" \t") != std::string::npos),
                "every command that is not blank is started");
    if (plan) {
        fuzz::check(!plan->arguments.empty() && plan->arguments[0] == plan->program, "the program comes first");
        fuzz::check(plan->interpreter_text == command, "the interpreter runs the whole command");
    }
    fuzz::check(four_digit_number(number).size() >= 4, "a numbered file has at least four digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::for_each_line(input, [](std::string_view line) {
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        check_tokens(line);
        check_path(line);
        check_launch(line);

        std::string converted;
        ansi_to_oem(converted, line);
        fuzz::check(converted.size() == line.size(), "code-page conversion keeps the length");
        oem_to_ansi(converted, converted);
        german_letters_to_oem(converted, line);
        fuzz::check(converted.size() == line.size(), "code-page conversion keeps the length");
    });
    return 0;
}

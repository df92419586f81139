/*
 * Turns the program's arguments into one command text, rewrites a leading number into a numbered
 * file name, and runs the result minimised. run_launcher takes the text from
 * launcher_argument_text through rewrite_numbered_command and then plan_launch, in that order,
 * since the plan must be split from the rewritten text. An empty text at the end means no plan and
 * a false result.
 */
#include "tabulix/launcher.h"

#include <cstdio>

#include "platform/system.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace tabulix::gui {

namespace {

// Cutting to the file name first keeps a dot in a folder name, as in C:\v1.2\data, from counting
// as an extension.
std::string extension_of_file_name(std::string_view path) { return path_extension(path_file_name(path)); }

// The numbered file `number` + `extension` in the folder of `argument`. An
// argument without any separator lies in the current folder, so the numbered
// file goes there too (not to the root, which a lone separator would name).
std::string numbered_path(std::string_view argument, const std::string& number, const std::string& extension)
{
    if (argument.find(platform::path_separator) == std::string_view::npos)
        return number + extension;
    const std::string folder = path_folder(argument);
    // For a file directly in the root the folder is empty, and the separator added here still
    // names the root.
    return folder + platform::path_separator + number + extension;
}

}  // namespace

int rewrite_numbered_command(std::string& command)
{
    const int number = take_leading_number(command);
    if (number == 0)
        return 0;
    const std::string p = four_digit_number(number);

    std::string t1, r1;
    // With nothing after the first token there is no argument to rename, so the command stays,
    // without its number.
    if (!split_first_token(t1, r1, command))
        return number;
    std::string t2, r2;
    split_first_token(t2, r2, r1);

    if (!t1.empty() && t1.front() == '.') {
        // The numbered file is the program; the argument only lends its folder.
        command = quote_if_blank(numbered_path(t2, p, t1)) + " " + r2;
        return number;
    }

    std::string t3, r3;
    split_first_token(t3, r3, r2);
    const std::string e2 = extension_of_file_name(t2);
    const std::string e3 = extension_of_file_name(t3);
    std::string result = quote_if_blank(t1) + " ";
    if (e2.empty() && !e3.empty()) {
        result += quote_if_blank(numbered_path(t2, p, e3)) + " ";
        const std::string name = path_file_name(t3);
        const std::string stem = path_stem(name);
        if (!stem.empty())
            result += quote_if_blank(t3) + " ";
        result += r3;
    } else if (!e2.empty() && e3.empty()) {
        result += quote_if_blank(t2) + " " + quote_if_blank(numbered_path(t3, p, e2)) + " " + r3;
    } else {
        result.clear();
    }
    command = result;
    return number;
}

std::optional<launch_plan> plan_launch(const std::string& command)
{
    if (command.find_first_not_of(" \t") == std::string::npos)
        return std::nullopt;
    launch_plan plan;
    std::string rest;
    plan.start_program_first = split_first_token(plan.program, rest, command);
    // The interpreter gets the command as written, while command_line is rebuilt from the split
    // tokens.
    plan.interpreter_text = command;
    plan.command_line = quote_if_blank(plan.program) + " " + rest;
    plan.arguments.push_back(plan.program);
    std::string token;
    while (!rest.empty()) {
        split_first_token(token, rest, rest);
        plan.arguments.push_back(token);
    }
    return plan;
}

std::string launcher_argument_text()
{
    std::string program, rest;
    if (platform::command_line_is_text) {
        split_first_token(program, rest, platform::command_line_text());
        return rest;
    }
    const auto& arguments = platform::argument_vector();
    // An empty argument adds a pair of quotes to rest, so rest alone cannot show that nothing was
    // given; this flag can.
    bool any_text = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1)
            rest += ' ';
        rest += arguments[i].empty() ? std::string("\"\"") : quote_if_blank(arguments[i]);
        if (arguments[i].find_first_not_of(" \t") != std::string::npos)
            any_text = true;
    }
    return any_text ? rest : std::string();
}

bool run_launcher(std::string argument_text)
{
    rewrite_numbered_command(argument_text);
    const auto plan = plan_launch(argument_text);
    if (!plan)
        return false;
    if (plan->start_program_first) {
        platform::process_request request;
        request.application_name = plan->program;
        request.command_line = plan->command_line;
        request.arguments = plan->arguments;
        request.no_standard_handles = true;
        request.inherit_handles = true;
        request.show_state = platform::show_minimize;
        request.creation_flags = platform::create_new_process_group;
        // Only -1 leads on to the interpreter. Any other result counts as a run, so a program that
        // ends with an error code is not started twice.
        if (platform::run_and_wait(request) != -1)
            return true;
    }
    platform::run_command_interpreter(plan->interpreter_text, platform::show_minimize);
    return true;
}

}  // namespace tabulix::gui

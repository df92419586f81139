/*
 * Reads a program's command line and prints its help, version and failure lines. The program name
 * lives in one string of this file, so set_program_name must come before any version or failure
 * line, which would otherwise start with an empty name. The command line is fetched anew on each
 * call. The failure functions all end in put_failure and differ in where the reason comes from:
 * the platform layer's last file error, or the failure a library gave back.
 */
#include "frontend/frontend.h"

#include <cstdio>
#include <string>

#include "platform/local_text.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/tokens.h"

namespace tabulix::frontend {

namespace {

enum class request { none, help, version };

// The empty test matters where the system has no help option of its own: without it, an empty
// argument would count as a help request.
bool is_help_option(const std::string& argument)
{
    return argument == "-h" || argument == "--help" ||
           (!platform::native_help_option.empty() && argument == platform::native_help_option);
}

// Help or version counts only as the sole argument; "--help x" gives none and is left to the
// program.
request lone_request()
{
    const std::vector<std::string> given = arguments();
    if (given.size() != 1)
        return request::none;
    if (is_help_option(given[0]))
        return request::help;
    if (given[0] == "--version")
        return request::version;
    return request::none;
}

// Usage texts are the suite's own texts: in the terminal's character set.
void put(std::string_view text) { platform::put_own_text(stdout, text); }

std::string program;

// "PROGRAM: " and the text, and the reason where there is one, as one line.
void put_failure(std::string_view text, std::string_view reason)
{
    // The line is built whole and written in one call. Program "p", text "cannot read a.txt" and
    // reason "denied" give "p: cannot read a.txt: denied".
    std::string line;
    line.append(program).append(": ").append(text);
    if (!reason.empty())
        line.append(": ").append(reason);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string failure_text(std::string_view what, std::string_view file, file_form form)
{
    const std::string_view quote = form == file_form::quoted ? "\"" : "";
    std::string text;
    text.append(what).append(" ").append(quote).append(file).append(quote);
    return text;
}

}  // namespace

// The name is copied, so the caller's text need not outlive the call.
void set_program_name(std::string_view name) { program = name; }

std::string_view program_name() { return program; }

std::string_view suite_version() { return TABULIX_VERSION; }

bool answer_help(std::string_view usage)
{
    switch (lone_request()) {
    case request::none: return false;
    case request::help:
        put(usage);
        // Adds a line end only where the usage text lacks one; the empty test also guards back(),
        // which needs at least one character.
        if (!usage.empty() && usage.back() != '\n')
            put("\n");
        break;
    case request::version:
        put(program);
        put(" (tabulix) ");
        put(suite_version());
        put("\n");
        break;
    }
    std::fflush(stdout);
    return true;
}

std::vector<std::string> arguments()
{
    std::vector<std::string> tokens = process_command_line();
    // Erasing the first token of an empty list would be undefined.
    if (tokens.empty())
        return tokens;
    tokens.erase(tokens.begin());
    return tokens;
}

std::string program_token()
{
    const std::vector<std::string> tokens = process_command_line();
    return tokens.empty() ? std::string() : tokens[0];
}

void print_usage(std::string_view usage, std::FILE* stream)
{
    platform::put_own_text(stream, usage);
    std::fflush(stream);
}

// The reason is that of the last failed file operation and is taken here, so call this before
// another file operation can replace it.
int fail(std::string_view what, std::string_view file, file_form form)
{
    put_failure(failure_text(what, file, form), platform::take_file_error_reason());
    return 1;
}

// Uses the reason stored in the failure and leaves the platform's pending one untouched.
int fail(const platform::failure& failed, file_form form)
{
    put_failure(failure_text(failed.what, failed.file, form), failed.reason);
    return 1;
}

int exit_code(const platform::outcome& result, file_form form) { return result ? fail(*result, form) : 0; }

int fail(std::string_view text)
{
    put_failure(text, platform::take_file_error_reason());
    return 1;
}

// A pending file error is added to the line, which tells an unreadable protocol from one without a
// number.
void report_missing_number(std::string_view file)
{
    std::string text = "no protocol number in ";
    text.append(file).append(" (no measurement line in its first 99 lines)");
    put_failure(text, platform::take_file_error_reason());
}

}  // namespace tabulix::frontend

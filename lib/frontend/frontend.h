// The programs' front end: what every program of the suite does with its
// command line before and around its own work. A `main` names the program
// once (`set_program_name`), reads `arguments()`, answers help through
// `answer_help`, prints its usage text through `print_usage` and reports a
// failure through `fail`: the libraries give failures back
// (platform::failure), only a program's main prints them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace tabulix::frontend {

// The program's name in its help, version and failure lines: set once, at
// the start of main.
void set_program_name(std::string_view program);
std::string_view program_name();

// The suite's version, the CMake project version ("1.0.0").
std::string_view suite_version();

// Answers a lone help request ("-h", "--help", and the system's own help
// option where it has one) with the usage text on standard output and a lone
// "--version" with "PROGRAM (tabulix) VERSION"; returns true when it answered
// (the program then ends with exit code 0). Any other command line is left to
// the program.
bool answer_help(std::string_view usage);

// The arguments after the program name, by the suite's token rules: the
// tokens of the process command line where programs receive one text, the
// argument vector elsewhere. "Exactly N arguments" is arguments().size() == N.
std::vector<std::string> arguments();

// The program as the command line names it (token 0); empty when there is none.
std::string program_token();

// A usage text on standard output (or the stream given), as it stands: no
// line end added.
void print_usage(std::string_view usage, std::FILE* stream = stdout);

// How a failure line shows the file it names.
enum class file_form {
    plain,   // PROGRAM: WHAT FILE
    quoted,  // PROGRAM: WHAT "FILE"
};

// The one failure form: one line "PROGRAM: WHAT FILE" on standard error,
// followed by ": REASON" when a file operation failed for a reason the
// system gave. Returns 1, the exit code of a failure.
int fail(std::string_view what, std::string_view file, file_form form = file_form::plain);
// The same for a failure a library gave back (with its own reason).
int fail(const platform::failure& failed, file_form form = file_form::plain);

// The exit code of a step a library ran: 0 when it went well; otherwise
// its failure printed as fail does, and 1.
int exit_code(const platform::outcome& result, file_form form = file_form::plain);

// A failure whose text is made elsewhere (the workbook host's "SCRIPT: line
// 4: ..."): one line "PROGRAM: TEXT" on standard error. Returns 1.
int fail(std::string_view text);

// A protocol in which no protocol number was found (no measurement line in
// its first 99 lines): the run goes on and names its files by the extension
// alone, and says so in one line "PROGRAM: no protocol number in FILE (...)"
// on standard error. No failure: the exit code stays as it is.
void report_missing_number(std::string_view file);

}  // namespace tabulix::frontend

// The programs' front end: what every program of the suite does with its
// command line before and around its own work. A `main` reads
// `arguments()`, answers help through `answer_help`, prints its usage text
// through `print_usage` and reports a failure through `fail`.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tabulix::frontend {

// The suite's version, the CMake project version ("1.0.0").
std::string_view suite_version();

// Answers a lone help request ("-h", "--help", and the system's own help
// option where it has one) with the usage text on standard output and a lone
// "--version" with "PROGRAM (tabulix) VERSION"; returns true when it answered
// (the program then ends with exit code 0). Any other command line is left to
// the program.
bool answer_help(std::string_view program, std::string_view usage);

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

// The one failure form: one line "PROGRAM: WHAT FILE" on standard error.
// Returns 1, the exit code of a failure.
int fail(std::string_view program, std::string_view what, std::string_view file, file_form form = file_form::plain);

// A failure whose text is made elsewhere ("cannot write FILE"): one line
// "PROGRAM: TEXT" on standard error. Returns 1.
int fail(std::string_view program, std::string_view text);

// A protocol in which no protocol number was found (no measurement line in
// its first 99 lines): the run goes on and names its files by the extension
// alone, and says so in one line "PROGRAM: no protocol number in FILE (...)"
// on standard error. No failure: the exit code stays as it is.
void report_missing_number(std::string_view program, std::string_view file);

}  // namespace tabulix::frontend

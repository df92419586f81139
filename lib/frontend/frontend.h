// The programs' front end: the requests every program of the suite answers
// the same way before it looks at its own arguments.
#pragma once

#include <string_view>

namespace tabulix::frontend {

// The suite's version ("0.1").
std::string_view suite_version();

// Answers a lone help request with the usage text on standard output and a
// lone "--version" with "PROGRAM (tabulix) VERSION"; returns true when it
// answered (the program then ends with exit code 0). Any other command line
// is left to the program.
bool answer_help(std::string_view program, std::string_view usage);

}  // namespace tabulix::frontend

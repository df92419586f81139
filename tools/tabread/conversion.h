// One run of the table converter: a protocol printout, Quartis printout or
// Quartis export in, "tabread.htm" in the input folder out, and the protocol
// (or job) number for standard output.
#pragma once

#include <string>

#include "platform/failure.h"
#include "protocol/walk.h"

namespace tabulix::tabread {

// Longest piece of a protocol line handled at once; the rest of a longer
// physical line is the next line.
inline constexpr std::size_t tabread_line_chars = 1022;

// The command line: missing arguments are empty texts.
struct tabread_arguments {
    std::string input_folder;   // joined to file names as it is (ends with a separator)
    std::string input_file;     // protocol file name inside the folder
    std::string header_lines;   // how many top lines may become header paragraphs
    std::string all_rows;       // above 0: more rows
    std::string settings_file;  // an explicit settings file
};

struct tabread_result {
    std::string number;         // for standard output; empty: nothing is printed
    platform::outcome failure;  // what failed, for the program to print (exit code 1)
};

// Converts the protocol. Failures (the input or an explicit settings file
// cannot be read, the output cannot be written) leave no output file and give
// the failure back; the protocol number is still given. Without
// an input file name nothing happens (exit code 0, no message).
tabread_result convert_protocol(const tabread_arguments& arguments);

// The protocol number of the scan: lines of up to 1022 and 1023 characters,
// angle lines in the converter's freer layout counting as measurement lines.
number_search tabread_protocol_number(std::string& dest, const std::string& path);

}  // namespace tabulix::tabread

// The exporters' front end: the command line the protocol exporters share,
//   <folder> <protocol file> [<header lines> [<write unnumbered rows>]]
// and their last step, the numbered copies. The folder ends with the path
// separator; every file path is the folder text joined with a file name.
#pragma once

#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/textfile.h"

namespace tabulix {

// Folder and protocol file used when the argument count is wrong.
inline constexpr const char* exporter_default_folder = platform::default_project_folder;
inline constexpr const char* exporter_default_file = "nummer.txt";

struct exporter_arguments {
    std::string folder = exporter_default_folder;
    std::string protocol_file = exporter_default_file;
    int header_lines = 21;
    int write_unnumbered_rows = 0;
};

// Folder and file (2 arguments), then header lines (3), then the flag for
// unnumbered rows (4), each as an integer value; any other count gives the
// defaults for all four.
exporter_arguments read_exporter_arguments(const std::vector<std::string>& arguments);

// The last step of every exporter: the protocol copied to
// <folder><number>.txt and the output to <folder><number><extension> (an
// output that is not there, such as a workbook a script did not leave, is no
// copy to make), the number printed, then a copy that could not be written
// reported (frontend::fail). Gives the exit code.
int finish_with_numbered_copies(const char* program, const exporter_arguments& arguments,
                                const std::string& number, const std::string& output_path,
                                const char* extension);

// The same for an output this run writes itself: commits `output` (the file
// output_path) and copies what this run wrote, never what another run may
// have put under output_path meanwhile. A commit that fails is reported as
// "<write_failure> <output_path>" (exit code 1) and makes no copies.
int commit_with_numbered_copies(const char* program, const exporter_arguments& arguments,
                                const std::string& number, platform::text_writer& output,
                                const std::string& output_path, const char* extension,
                                const char* write_failure);

}  // namespace tabulix

// What the wizards ask of the rest of the suite and of the protocol: the
// programs beside this one, the header lines a protocol has, the sheets of
// a workbook.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tabulix::tabassist {

// The suite's program `name` ("tabcsv") beside this program, with its
// ending; the bare name (found on the search path) when it is not there.
std::string suite_program(const std::string& name);

// Runs a program of the suite in `working_folder` and waits for it: its
// standard output into `out`, its failure lines where this program's go.
// Returns its exit code, -1 when it could not be started.
int run_suite_program(const std::string& name, const std::vector<std::string>& arguments,
                      const std::string& working_folder, std::string& out);

// Reserves a new file in the temporary folder (its name made from `name`),
// hands its path to `fill` (which has a program write into it) and gives
// what was written (empty when it cannot be read); the file is removed at
// the end. False, without calling `fill`, when no file can be reserved.
bool text_written_by(const std::string& name, const std::function<void(const std::string&)>& fill, std::string& text);

// A program's output as its lines (CR LF or LF, the line ends left out).
std::vector<std::string> output_lines(const std::string& out);

// The lines before the first element or measurement line of a protocol (its
// header lines); 0 when it has none in its first 999 lines or cannot be read.
int header_lines_of(const std::string& protocol_path);

// The names of the sheets of a workbook, as the workbook host (or, where
// there is none, the script host with Excel) reads them; none when they
// cannot be read.
std::optional<std::vector<std::string>> sheets_of(const std::string& workbook_path);

// The folder of a path with its separator ("" for a bare name) and the name.
std::string folder_part(const std::string& path);
std::string name_part(const std::string& path);

// A path as given, made absolute from the current folder.
std::string absolute_path(const std::string& path);

}  // namespace tabulix::tabassist

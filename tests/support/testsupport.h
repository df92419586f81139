// Helpers for unit and end-to-end tests: files, temporary folders, running the
// built programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace tabulix::test {

std::string read_file(const std::string& path);  // empty when missing
void write_file(const std::string& path, std::string_view bytes);
bool exists(const std::string& path);

// "\n" -> "\r\n": what a text file written by the suite holds.
std::string crlf(std::string_view text);
// "\n" -> the platform's console line end: what standard output shows.
std::string console(std::string_view text);

// A fresh empty folder, removed with everything in it at the end of the test.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    // The folder with a trailing separator.
    const std::string& path() const { return path_; }
    // path() + name
    std::string operator/(const std::string& name) const { return path_ + name; }
    // Names of the files in it, sorted.
    std::vector<std::string> files() const;

private:
    std::string path_;
};

struct run_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// The folder of the suite's programs, with a separator at its end: "bin" beside
// the folder of the test programs.
std::string suite_folder();
// Full path of one of the suite's programs ("tabcsv" -> .../bin/tabcsv[.exe]).
std::string tool_path(const std::string& name);
// Full path of a test stand-in built beside the test program ("fake_gs").
std::string stand_in_path(const std::string& name);

// Runs a built program with the arguments, in the working folder (empty: current),
// feeding stdin_text, and captures standard output and standard error.
// platform::run_and_wait for a program under test. Under Wine a process now
// and then fails to start on a busy machine; such a start (-1, which none of
// the suite's programs returns) is tried twice more before it counts.
int start_and_wait(const platform::process_request& request);

// The blank-separated words of a text, sorted (the program list a test is
// given, TABULIX_PROGRAMS).
std::vector<std::string> sorted_words(std::string_view text);

// Whether the outside reader at `path` (xmllint, python3, ...) that a test
// reads outputs back with is there. When it is not, or on Windows (the
// readers are Linux programs), the running test is marked skipped with the
// reason, so that a missing reader shows in the results, and goes on with its
// other checks. scripts/install-deps installs every reader.
bool has_reader(const std::string& path);

run_result run_tool(const std::string& name, const std::vector<std::string>& args,
                    const std::string& working_folder = "", const std::string& stdin_text = "");

}  // namespace tabulix::test

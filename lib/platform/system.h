// Operating-system services: the one place that knows Windows from Linux.
#pragma once

#include <string>
#include <vector>

namespace tabulix::platform {

// The folder separator of paths: '\\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char path_separator = '\\';
inline constexpr bool is_windows = true;
#else
inline constexpr char path_separator = '/';
inline constexpr bool is_windows = false;
#endif

// The line end standard output shows for "\n": CR LF on Windows, LF elsewhere.
inline constexpr const char* console_line_end = is_windows ? "\r\n" : "\n";

// Whether the console and batch files use the OEM code page (Windows), so that
// texts printed for them are converted from the ANSI code page first. Elsewhere
// the console and the files share one encoding.
inline constexpr bool console_is_oem = is_windows;

// Whether programs receive their arguments as one command line text that they
// split by the suite's token rules (Windows), rather than as an argument vector
// whose elements are the tokens.
inline constexpr bool command_line_is_text = is_windows;

// Command line of the process. Programs call set_arguments(argc, argv) first.
// On Windows the suite splits the whole command line text (GetCommandLineA) by
// its own token rules; elsewhere the argument vector is used as the shell gave it.
void set_arguments(int argc, char** argv);
std::string command_line_text();                 // Windows: GetCommandLineA(); else argv joined by blanks
const std::vector<std::string>& argument_vector();  // argv as given to main

// Folder of the running program, with a trailing separator.
std::string program_folder();

// Replaces `to` by `from` in one step (a rename that overwrites). False on failure.
bool replace_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
// Gives `to` the access permissions (and, where allowed, the owner) of `from`, so
// that a rewritten file put in the place of `from` keeps them. POSIX: the mode
// bits; Windows: nothing to copy (a new file takes its folder's permissions).
// False when `from` cannot be looked at or `to` not changed.
bool copy_permissions(const std::string& from, const std::string& to);
bool file_exists(const std::string& path);   // a file, not a folder
bool is_folder(const std::string& path);

// A start of another program that is waited for.
struct process_request {
    std::vector<std::string> arguments;  // arguments[0] is the program; looked up in PATH
    std::string command_line;            // Windows: the exact command line; empty = built from arguments
    std::string working_folder;          // empty = current folder
    std::string stdin_file;              // empty = inherited
    std::string stdout_file;             // empty = inherited
    std::string stderr_file;             // empty = inherited
    int show_state = -1;                 // Windows show state (SW_...); -1 = default
    unsigned long creation_flags = 0;    // Windows creation flags
};

// Starts the program and waits for it without a time limit. Returns its exit code,
// or -1 when it could not be started.
int run_and_wait(const process_request& request);

// Environment variable; empty when unset.
std::string environment(const std::string& name);

}  // namespace tabulix::platform

// The process: its command line and standard input, the programs it starts
// and waits for, and its environment.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace tabulix::platform {

// Command line of the process. Programs call set_arguments(argc, argv) first.
// On Windows the suite splits the whole command line text (GetCommandLineA) by
// its own token rules; elsewhere the argument vector is used as the shell gave it.
void set_arguments(int argc, char** argv);
std::string command_line_text();                    // Windows: GetCommandLineA(); else argv joined by blanks
const std::vector<std::string>& argument_vector();  // argv as given to main
// The arguments in UTF-8, for names that may hold any character: Windows
// splits the process's wide-character command line by the system's own rules
// (not the suite's token rules); elsewhere argv as given to main.
std::vector<std::string> utf8_argument_vector();

// Standard input switched to binary mode (Windows reads it in text mode otherwise).
std::FILE* binary_standard_input();

// Window show states (the values of the Windows SW_ constants).
inline constexpr int show_default = -1;  // leave it to the started program
inline constexpr int show_normal = 1;    // SW_SHOWNORMAL
inline constexpr int show_shown = 5;     // SW_SHOW
inline constexpr int show_minimize = 6;  // SW_MINIMIZE

// Process creation flags (the values of the Windows constants); ignored elsewhere.
inline constexpr unsigned long create_new_process_group = 0x00000200UL;   // CREATE_NEW_PROCESS_GROUP
inline constexpr unsigned long create_breakaway_from_job = 0x01000000UL;  // CREATE_BREAKAWAY_FROM_JOB
inline constexpr unsigned long create_no_window = 0x08000000UL;           // CREATE_NO_WINDOW

// The device that reads as empty and takes any output: for a started
// program's standard handles that are to be empty or discarded.
inline constexpr const char* null_device = is_windows ? "NUL" : "/dev/null";

// A start of another program that is waited for.
struct process_request {
    std::vector<std::string> arguments;  // arguments[0] is the program; looked up in PATH
    std::string command_line;            // Windows: the exact command line; empty = built from arguments
    std::string application_name;        // Windows: the program file handed to CreateProcess (no search);
                                         // elsewhere: the file started in place of arguments[0], which
                                         // stays the program's name. Empty = none.
    std::string working_folder;          // empty = current folder
    std::string stdin_file;              // empty = inherited
    std::string stdout_file;             // empty = inherited
    std::string stderr_file;             // empty = inherited
    bool no_standard_handles = false;    // the program gets no standard handles (Windows: the start-up
                                         // information names empty ones; elsewhere: the null device)
    bool inherit_handles = false;        // Windows: handles inherited (always so with redirection)
    int show_state = show_default;       // Windows show state; see show_... above
    unsigned long creation_flags = 0;    // Windows creation flags; see create_... above
};

// Starts the program and waits for it without a time limit. Returns its exit code,
// or -1 when it could not be started.
int run_and_wait(const process_request& request);

// Environment variable; empty when unset.
std::string environment(const std::string& name);

// Sets an environment variable of this process (and so of the programs it starts);
// an empty value removes it. False on failure.
bool set_environment(const std::string& name, const std::string& value);

// Runs a command text through the command interpreter and waits for it without a
// time limit; returns the interpreter's exit code, or -1 when it could not start.
// Windows: the program COMSPEC names (cmd.exe when unset) with the command line
// "COMSPEC /c TEXT", as the runtime's system call builds it, handles inherited,
// in the show state given. Elsewhere: $COMSPEC if set, else /bin/sh, with the
// arguments -c and TEXT; the show state is ignored.
int run_command_interpreter(const std::string& command_text, int show_state = show_default);

// Runs a batch script (Windows: "COMSPEC /c SCRIPT", cmd.exe when COMSPEC is
// unset; elsewhere "/bin/sh SCRIPT") in `working_folder` (empty: the current
// one) and waits for it; its standard output goes into `output_file`, where
// this program's goes when that is empty. Returns its exit code, or -1 when it
// could not be started.
int run_batch_script(const std::string& script_path, const std::string& working_folder,
                     const std::string& output_file = "");

// Opens a file with the program the system has for it: TABULIX_OPEN_WITH,
// when set, names the program (one argument: the path; "none" opens
// nothing), which is waited for; otherwise Windows: the shell's "open";
// elsewhere xdg-open, when a display is there (DISPLAY or WAYLAND_DISPLAY)
// and xdg-open is on the search path. False when nothing was started.
bool open_with_system(const std::string& path);

}  // namespace tabulix::platform

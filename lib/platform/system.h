// Operating-system services: the one place that knows Windows from Linux.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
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

// The characters that end a folder name in a path: both slashes on Windows,
// the slash elsewhere.
inline constexpr std::string_view path_separators = is_windows ? "\\/" : "/";

// Whether a folder text ends so that a file name can follow it directly: with
// a path separator, or on Windows also with a drive's colon ("C:").
constexpr bool folder_text_is_closed(std::string_view folder)
{
    if (folder.empty())
        return false;
    const char last = folder.back();
    return path_separators.find(last) != std::string_view::npos || (is_windows && last == ':');
}

// The folder a path without any folder names, to be followed by the
// separator: nothing on Windows (the root of the current drive), "."
// (the current folder) elsewhere.
inline constexpr const char* folder_of_bare_name = is_windows ? "" : ".";

// The project folder the protocol exporters use when their command line is
// not one they know.
inline constexpr const char* default_project_folder = is_windows ? "C:\\lcc\\projects\\" : "./";

// The system's own help option besides "-h" and "--help": "/?" on Windows,
// none (empty) elsewhere.
inline constexpr std::string_view native_help_option = is_windows ? "/?" : "";

// Whether names of files and folders are UTF-8 (Linux) rather than in the
// ANSI code page (Windows).
inline constexpr bool names_are_utf8 = !is_windows;

// Whether the suite's command lines take their Windows forms (cmd /c, wscript,
// .exe programs, notepad) rather than the Linux ones (sh -c, the stand-ins).
inline constexpr bool windows_command_forms = is_windows;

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

// The name ending of the suite's programs: ".exe" on Windows, none elsewhere.
inline constexpr const char* program_extension = is_windows ? ".exe" : "";

// The name ending of a batch script that the command interpreter runs.
inline constexpr const char* batch_script_extension = is_windows ? ".bat" : ".sh";

// Whether the command interpreter reads scripts with CR LF line ends as they
// are (Windows). Elsewhere the shell takes the CR for part of the line, so a
// script is copied with the CR of every CR LF dropped (copy_script).
inline constexpr bool interpreter_takes_crlf = is_windows;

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

// Folder of the running program, with a trailing separator.
std::string program_folder();

// Ghostscript as the system provides it apart from any registry entry: on
// Linux the full path of "gs" found on PATH (empty when there is none); on
// Windows always empty, as Ghostscript is found through the registry there.
std::string installed_ghostscript();

// The full path of the program `name` as the search path (PATH) finds it:
// an executable file; empty when there is none. Windows: with ".exe" added
// when the name has no extension.
std::string find_program(const std::string& name);

// Replaces `to` by `from` in one step (a rename that overwrites). False on failure.
bool replace_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
// Writes the bytes of file `from` into the open file `to` (binary, at its
// start; by the kernel where it can copy files itself). `to` stays open. False
// on any failure of the reading or the writing.
bool copy_file_data(const std::string& from, std::FILE* to);
// Gives `to` the access permissions (and, where allowed, the owner) of `from`, so
// that a rewritten file put in the place of `from` keeps them. POSIX: the mode
// bits; Windows: nothing to copy (a new file takes its folder's permissions).
// False when `from` cannot be looked at or `to` not changed.
bool copy_permissions(const std::string& from, const std::string& to);
// Temporary files. Every file the suite writes first appears as a temporary
// file beside its final name: the final name, a dot, the process id, a dash, a
// counter, and ".tabulix-tmp" ("t.csv.4711-1.tabulix-tmp"). No program reads
// or writes a file of that pattern under its final name, so a file left by a
// killed run is never taken for an output, and a later run never meets it: it
// is never opened again, and a name that is taken is passed over.
//
// Creates such a file, new and exclusively (never through a link), for binary
// writing, and registers it: a run interrupted by SIGINT, SIGTERM or SIGHUP
// (Linux) or Ctrl-C / Ctrl-Break (Windows console) removes every registered
// file before it ends as interrupted. nullptr (temp_path empty) on failure.
std::FILE* create_temporary_file(const std::string& final_path, std::string& temp_path);
// Ends the registration once the temporary file was renamed or removed.
void forget_temporary_file(const std::string& temp_path);
// Registers any file (a lock file) or folder for removal by an interrupted run.
// The files are removed before the folders, so a registered folder goes once
// the registered files in it are gone.
void register_temporary_file(const std::string& path);

// A folder of the run's own beside `final_path`, named as a temporary file
// ("/tmp/report.4711-1.tabulix-tmp"): created new and exclusively (a name
// that is taken is passed over; an existing folder or link is never used),
// open to its owner alone (POSIX), and registered like a temporary file.
// Returns the folder with a trailing separator; empty on failure.
std::string create_temporary_folder(const std::string& final_path);
// Removes an empty folder. False on failure.
bool remove_folder(const std::string& path);

// The suite's exclusive lock on rewriting one file in place, so that two runs
// that rewrite it at once take turns: the second one waits and then reads what
// the first one wrote. The lock is the file final_path + ".tabulix-lock" held
// open (POSIX: flock; Windows: opened unshared, deleted on close); it is
// removed on release, and a lock left by a killed run holds nobody up.
class rewrite_lock {
public:
    rewrite_lock() = default;
    ~rewrite_lock() { release(); }
    rewrite_lock(const rewrite_lock&) = delete;
    rewrite_lock& operator=(const rewrite_lock&) = delete;
    // Waits for the lock; false when the lock file cannot be made (the folder
    // does not exist or may not be written), which a caller may pass over.
    bool acquire(const std::string& final_path);
    void release();

private:
    long long handle_ = -1;
    std::string path_;
};

bool file_exists(const std::string& path);  // a file, not a folder
bool is_folder(const std::string& path);

// Window show states (the values of the Windows SW_ constants).
inline constexpr int show_default = -1;  // leave it to the started program
inline constexpr int show_normal = 1;    // SW_SHOWNORMAL
inline constexpr int show_shown = 5;     // SW_SHOW
inline constexpr int show_minimize = 6;  // SW_MINIMIZE

// Process creation flags (the values of the Windows constants); ignored elsewhere.
inline constexpr unsigned long create_new_process_group = 0x00000200UL;   // CREATE_NEW_PROCESS_GROUP
inline constexpr unsigned long create_breakaway_from_job = 0x01000000UL;  // CREATE_BREAKAWAY_FROM_JOB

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

// Runs a workbook script and waits for it to end; its output is discarded and
// its input is empty. The host is the program that TABULIX_SCRIPT_HOST names,
// when set, given the script's path as its one argument; otherwise on Windows
// "cscript //nologo //B" on the script, elsewhere the suite's workbook host
// "xlhost" in the program folder. Returns the host's exit code, or -1 when it
// could not be started.
int run_script_host(const std::string& script_path);
// The exit code of the suite's workbook host when the script selects a sheet
// by a name the workbook does not have (any other failure: 1).
inline constexpr int script_host_missing_sheet = 2;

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
// one) and waits for it; its output goes where this program's goes. Returns
// its exit code, or -1 when it could not be started.
int run_batch_script(const std::string& script_path, const std::string& working_folder);

// Opens a file with the program the system has for it, without waiting for
// that program: TABULIX_OPEN_WITH, when set, names the program (one
// argument: the path; "none" opens nothing); otherwise Windows: the shell's
// "open"; elsewhere xdg-open, when a display is there (DISPLAY or
// WAYLAND_DISPLAY) and xdg-open is on the search path. False when nothing
// was started.
bool open_with_system(const std::string& path);

// The folder of the user's own settings of the suite, with a trailing
// separator (not created): Windows: APPDATA\tabulix\; elsewhere
// $XDG_CONFIG_HOME/tabulix/, else $HOME/.config/tabulix/. Empty when the
// environment names no such place.
std::string user_settings_folder();

// The folder for temporary files, with a trailing separator. Windows: TEMP with
// its environment references expanded (the system's temporary folder when TEMP
// is unset); elsewhere: TMPDIR, else /tmp.
std::string temporary_folder();

}  // namespace tabulix::platform

// Operating-system services: the one place that knows Windows from Linux.
// The named facts of the platform are here; the services are split by concern
// (paths.h, files.h, process.h) and this header brings all of them, so that
// code that includes it sees the whole platform.
#pragma once

#include <string_view>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tabulix::platform {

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

// Whether the programs the system installs are found on the search path
// (Linux) rather than through their registry entries (Windows).
inline constexpr bool programs_installed_on_path = !is_windows;

}  // namespace tabulix::platform

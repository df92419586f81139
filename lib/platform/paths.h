// Paths: the separators, the folders the suite takes names from, and where
// a program or a file is.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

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

// Folder of the running program, with a trailing separator.
std::string program_folder();

// The folder for temporary files, with a trailing separator. Windows: TEMP with
// its environment references expanded (the system's temporary folder when TEMP
// is unset); elsewhere: TMPDIR, else /tmp.
std::string temporary_folder();

// The folder of the user's own settings of the suite, with a trailing
// separator (not created): Windows: APPDATA\tabulix\; elsewhere
// $XDG_CONFIG_HOME/tabulix/, else $HOME/.config/tabulix/. Empty when the
// environment names no such place.
std::string user_settings_folder();

// The full path of the program `name` as the search path (PATH) finds it:
// an executable file; empty when there is none. Windows: with ".exe" added
// when the name has no extension.
std::string find_program(const std::string& name);

// A path as the suite's programs hold names: Linux: its bytes; Windows: in
// the ANSI code page, as the system's narrow functions take it (the standard
// library's own narrow form there is UTF-8, which no narrow function opens).
std::string narrow_path(const std::filesystem::path& path);

bool file_exists(const std::string& path);  // a file, not a folder
bool is_folder(const std::string& path);
// The time a file was last written, in local time (the TZ variable, where
// set, names the zone on both platforms). False when it cannot be read.
bool file_modification_time(const std::string& path, std::tm& local);

}  // namespace tabulix::platform

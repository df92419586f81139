// The prompt form of the save-file dialog, the same on every system.
#include <cstdio>
#include <filesystem>

#include "platform/save_dialog.h"
#include "platform/system.h"

namespace tabulix::platform {

namespace {

// Asks for a file name on standard error, reads one line from standard input and turns it into the
// path to save to. The reading half only collects the line; the other half builds the path without
// touching the console, so answers obtained elsewhere can pass through it too.
bool is_separator(char c) { return c == path_separator || c == '/'; }

bool is_absolute(const std::string& path)
{
    if (!path.empty() && is_separator(path[0]))
        return true;
    return is_windows && path.size() >= 2 && path[1] == ':';
}

}  // namespace

bool save_prompt_wanted() { return environment("TABULIX_SAVE_DIALOG") == "prompt"; }

bool save_prompt_answer(const save_dialog_request& request, const std::string& answer, std::string& chosen)
{
    chosen.clear();
    if (answer.empty())
        return false;
    std::string path = answer;
    if (!is_absolute(path)) {
        std::string folder = request.initial_folder;
        if (!folder.empty() && !is_separator(folder.back()))
            folder += path_separator;
        path = folder + path;
    }
    // Still relative when the initial folder is empty or relative itself, so the current folder is
    // put in front. If that fails, the path stays relative.
    if (!is_absolute(path)) {
        std::error_code ec;
        std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), ec);
        if (!ec)
            path = narrow_path(full.lexically_normal());
    }
    // Only the file name is searched for a point: in "/a.b/report" the name starts at 5, so the
    // point in the folder does not count and "csv" gives "/a.b/report.csv".
    std::size_t name_start = path.find_last_of(is_windows ? "\\/" : "/");
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    if (!request.default_extension.empty() && path.find('.', name_start) == std::string::npos)
        path += "." + request.default_extension;
    chosen = path;
    return true;
}

bool show_save_prompt(const save_dialog_request& request, std::string& chosen)
{
    std::fputs((request.title + ": ").c_str(), stderr);
    std::fflush(stderr);
    std::string answer;
    int c = 0;
    bool got_any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        got_any = true;
        if (c == '\n')
            break;
        answer += static_cast<char>(c);
    }
    if (!answer.empty() && answer.back() == '\r')
        answer.pop_back();
    // At the end of input no line end was typed, so one is written to finish the prompt's line.
    if (!got_any)
        std::fputs("\n", stderr);
    return save_prompt_answer(request, answer, chosen);
}

}  // namespace tabulix::platform

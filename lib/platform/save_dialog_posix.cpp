// The save-file dialog elsewhere: zenity on a desktop, else the prompt.
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/save_dialog.h"
#include "platform/system.h"
#include "platform/textfile.h"

namespace tabulix::platform {

namespace {

// The description/pattern pairs of the file-type list.
std::vector<std::pair<std::string, std::string>> file_types(const std::string& filter)
{
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find('\0', start);
        // A last text without its zero runs to the end of the filter.
        if (end == std::string::npos)
            end = filter.size();
        if (end == start)
            break;  // the empty text that ends the list
        texts.emplace_back(filter, start, end - start);
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> types;
    // A description left without a pattern is dropped.
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        types.emplace_back(texts[i], texts[i + 1]);
    return types;
}

// Asks through zenity. 1: chosen, 0: cancelled, -1: zenity did not run.
int ask_zenity(const save_dialog_request& request, std::string& answer)
{
    // The closing slash keeps folder and name apart: "/out" and "a.csv" become "/out/a.csv".
    std::string folder = request.initial_folder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    process_request run;
    run.arguments = {"zenity", "--file-selection", "--save", "--title=" + request.title,
                     "--filename=" + folder + request.initial_name};
    // zenity preselects the first filter it is given.
    auto types = file_types(request.filter);
    // Turns the 1-based index into a position, with 0 and below meaning the first type. Index 2 of
    // three types passes them in the order 1, 0, 2; an index past the end leaves the list order
    // unchanged.
    std::size_t first = static_cast<std::size_t>(request.filter_index > 0 ? request.filter_index - 1 : 0);
    if (first < types.size())
        run.arguments.push_back("--file-filter=" + types[first].first + " | " + types[first].second);
    for (std::size_t i = 0; i < types.size(); ++i)
        if (i != first)
            run.arguments.push_back("--file-filter=" + types[i].first + " | " + types[i].second);

    std::string out_path = temporary_folder() + "tabulix-save-XXXXXX";
    // mkstemp writes the final name into out_path and creates the file. The descriptor is closed
    // because the child opens the file by name for its output.
    int fd = ::mkstemp(out_path.data());
    if (fd < 0)
        return -1;
    ::close(fd);
    run.stdout_file = out_path;
    int code = run_and_wait(run);
    std::string text;
    read_file_binary(out_path, text);
    // Removed before the result is judged, so each return below leaves no file behind.
    remove_file(out_path);
    // 127 is how a child ends when it could not execute the program; like a failed start, it sends
    // the caller to the prompt.
    if (code < 0 || code == 127)
        return -1;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // Any other non-zero exit code counts as a cancel, as does an empty answer.
    if (code != 0 || text.empty())
        return 0;
    answer = text;
    return 1;
}

}  // namespace

bool show_save_dialog(const save_dialog_request& request, std::string& chosen)
{
    chosen.clear();
    bool desktop = !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
    if (desktop && !save_prompt_wanted()) {
        std::string answer;
        int asked = ask_zenity(request, answer);
        // The answer takes the same route as a typed one, so a name without a point gets the
        // default extension here too.
        if (asked == 1)
            return save_prompt_answer(request, answer, chosen);
        // A cancel is final; only -1 falls through to the prompt, so the user is not asked twice.
        if (asked == 0)
            return false;
    }
    return show_save_prompt(request, chosen);
}

}  // namespace tabulix::platform

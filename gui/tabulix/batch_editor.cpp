/*
 * Lets the user pick a batch or shell script of the current folder by number and opens it in the
 * host's editor. The list of names and the editor's words are both obtained before the first
 * question, so an empty one ends the run early with -1. After that the question repeats until a
 * valid number, an empty answer or the end of input.
 */
#include "tabulix/batch_editor.h"

#include <algorithm>
#include <filesystem>

#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/text.h"

namespace tabulix::gui {

namespace {

// The editor's words: program and arguments, split at blanks and tabs.
std::vector<std::string> editor_words(const std::string& editor)
{
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise never be stored. Quotes are
    // ordinary characters here.
    for (char c : editor + " ") {
        if (!is_blank_or_tab(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

}  // namespace

std::vector<std::string> batch_files(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that yields no listing is treated like one without files.
    for (const std::string& name : platform::files_of_folder(folder).value_or(std::vector<std::string>())) {
        const std::string lower = ascii_lowered(name);
        if (lower.ends_with(".bat") || lower.ends_with(".cmd") || lower.ends_with(".sh"))
            names.push_back(name);
    }
    return names;
}

int run_batch_editor(const command_host& host, std::FILE* in, std::FILE* out)
{
    const std::string folder = platform::narrow_path(std::filesystem::current_path()) + platform::path_separator;
    const std::vector<std::string> names = batch_files("");
    if (names.empty()) {
        std::fprintf(out, "No batch files (*.bat, *.cmd, *.sh) in %s.\n", folder.c_str());
        return -1;
    }
    const std::vector<std::string> editor = editor_words(host.editor);
    if (editor.empty()) {
        std::fputs("No editor found: set VISUAL or EDITOR, or install nano or vi.\n", out);
        return -1;
    }
    std::fprintf(out, "\nBatch files in %s\n\n", folder.c_str());
    for (std::size_t i = 0; i < names.size(); ++i)
        std::fprintf(out, "  %-3zu %s\n", i + 1, names[i].c_str());
    for (;;) {
        std::fputs("\nNumber of the file to edit (Enter: none): ", out);
        std::fflush(out);
        std::string answer;
        if (!platform::read_answer_line(in, answer) || answer.empty())
            return -1;
        // Five digits at most keep stoul from throwing. Anything else, such as 12a, becomes 0 and
        // is refused like a number beyond the list.
        const bool digits = answer.find_first_not_of("0123456789") == std::string::npos && answer.size() < 6;
        const std::size_t chosen = digits ? std::stoul(answer) : 0;
        if (chosen < 1 || chosen > names.size()) {
            std::fprintf(out, "No file %s.", answer.c_str());
            continue;
        }
        platform::process_request request;
        request.arguments = editor;
        // Added as one argument after the split, so a file name with blanks stays whole.
        request.arguments.push_back(names[chosen - 1]);
        const int exit_code = platform::run_and_wait(request);
        if (exit_code == -1)
            std::fprintf(out, "Cannot start the editor %s.\n", editor[0].c_str());
        return exit_code;
    }
}

}  // namespace tabulix::gui

/*
 * Asks for source folders, a file pattern, a target folder, an output form and a header line
 * count, then turns the answers into a script in the target folder and runs it. The helpers for
 * the first three answers repeat their question until the answer will do and hand a cancel on as
 * an empty optional. The answers gather in one collect_job, from which collect_script makes the
 * script's text. They are remembered after the last question and before the first file is written,
 * so a cancel leaves the remembered ones as they were.
 */
#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/file_names.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/text.h"
#include "tabassist/collect_script.h"
#include "tabassist/suite_programs.h"
#include "tabassist/wizards.h"

namespace tabulix::tabassist {

namespace {

// Takes blanks and tabs from both ends; a text of nothing else gives an empty one.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Must come first: with nothing found, substr would get a start beyond the text and throw.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A folder as the scripts join it with names: absolute, with its separator.
std::string closed_folder(const std::string& folder)
{
    std::string path = absolute_path(folder);
    if (!platform::folder_text_is_closed(path))
        path += platform::path_separator;
    return path;
}

// Two folders, each absolute with its separator: the same by name, or the
// same folder by the file system (a link, another spelling).
bool same_folder(const std::string& a, const std::string& b)
{
    // With the error argument a path that cannot be looked up counts as different instead of
    // throwing.
    std::error_code error;
    return a == b || std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error);
}

// Splits the answer at ';' and asks again until each named part is a folder and there is at least
// one, so callers may use front() on the result. Empty parts are skipped.
std::optional<std::vector<std::string>> source_folders(questions& ask, const std::string& proposal)
{
    for (;;) {
        const auto answer = ask.ask("Source folders, separated by ';'", proposal, answer_kind::folder_list);
        if (!answer)
            return std::nullopt;
        std::vector<std::string> folders;
        std::string missing;
        std::size_t begin = 0;
        // The bound is <=, so the part after a last ';' is also looked at. "a; b;" gives "a" and,
        // trimmed, "b"; begin is then 5, the text's size, and the last part is empty and ignored.
        while (begin <= answer->size()) {
            std::size_t end = answer->find(';', begin);
            if (end == std::string::npos)
                end = answer->size();
            const std::string folder = trimmed(answer->substr(begin, end - begin));
            if (!folder.empty() && platform::is_folder(folder))
                folders.push_back(closed_folder(folder));
            else if (!folder.empty() && missing.empty())
                missing = folder;
            begin = end + 1;
        }
        // One missing folder refuses the whole answer, and the first such folder is named to the
        // user.
        if (missing.empty() && !folders.empty())
            return folders;
        ask.tell(missing.empty() ? std::string("No source folder.") : std::string("No folder ") + missing + ".");
    }
}

// A cancel and a good pattern leave by the same return. The test for a cancel stands first because
// is_safe_pattern needs a text.
std::optional<std::string> file_pattern(questions& ask, const std::string& proposal)
{
    for (;;) {
        const auto answer = ask.ask("File pattern", proposal.empty() ? "*.txt" : proposal);
        if (!answer || is_safe_pattern(*answer))
            return answer;
        ask.tell(std::string("A pattern holds letters, digits, '.', '_', '-', '*' and '?': ") + *answer + ".");
    }
}

// The target folder, made when it is missing; never one of the sources.
std::optional<std::string> target_folder(questions& ask, const std::string& proposal,
                                         const std::vector<std::string>& sources)
{
    for (;;) {
        const auto answer = ask.ask("Target folder", proposal, answer_kind::folder);
        if (!answer)
            return std::nullopt;
        std::error_code error;
        // create_directories also returns false for a folder that is already there, hence
        // is_folder is asked before it.
        if (answer->empty() ||
            (!platform::is_folder(*answer) && !std::filesystem::create_directories(*answer, error))) {
            ask.tell(std::string("No folder ") + *answer + " can be made.");
            continue;
        }
        // Compared with the sources only after it was made, since the file system can match two
        // folders only when both exist.
        const std::string target = closed_folder(*answer);
        bool is_source = false;
        for (const auto& source : sources)
            is_source = is_source || same_folder(source, target);
        if (!is_source)
            return target;
        ask.tell("The target folder must not be a source folder.");
    }
}

// The header lines of the first protocol of the first source whose name
// ends as the pattern does; 0 when there is none.
int proposed_header_lines(const std::string& source, const std::string& pattern)
{
    // What follows the last wildcard: "log*.txt" gives ".txt". Without a wildcard find_last_of
    // gives npos, npos + 1 is 0, and the whole pattern is the ending. The part before the wildcard
    // is not compared, which is enough for a proposal that the user can change.
    const std::string ending = ascii_lowered(pattern.substr(pattern.find_last_of("*?") + 1));
    for (const std::string& name : platform::files_of_folder(source).value_or(std::vector<std::string>()))
        if (ascii_lowered(name).ends_with(ending))
            return header_lines_of(source + name);
    return 0;
}

// Writes a small settings file into the target unless it has one.
void provide_file(const std::string& path, const std::string& text)
{
    if (platform::file_exists(path))
        return;
    // A failure here is not reported; the wizard goes on without the file.
    platform::text_writer out;
    if (out.open(path)) {
        out.write(text);
        out.commit();
    }
}

bool write_script(const std::string& path, const std::string& text)
{
    platform::text_writer out;
    if (!out.open(path))
        return false;
    // The line ends have to suit the interpreter that will run the script, so the text takes one
    // of two ways into the file.
    if (platform::interpreter_takes_crlf)
        out.write(text);
    else
        out.write_binary(text);
    return out.commit();
}

// The reverse of the splitting in source_folders: "a/" and "b/" become "a/;b/", which can be
// proposed next time as it stands.
std::string joined(const std::vector<std::string>& folders)
{
    std::string text;
    for (const auto& folder : folders)
        text += (text.empty() ? "" : ";") + folder;
    return text;
}

}  // namespace

// Returns 0 when the user cancels, 1 when the script cannot be written or its run fails.
int multi_wizard(questions& ask, remembered& last, bool debug)
{
    ask.title("Extended Wizard: Create Script and collect multiple Sources");
    collect_job job;
    job.debug = debug;
    job.shell = !platform::windows_command_forms;
    job.program_folder = platform::program_folder();
    // Each question depends on the answer before it, so a cancel at any of the three leaves target
    // empty and the one test below covers them all.
    const auto sources = source_folders(ask, last.get("multi_sources"));
    const auto pattern = sources ? file_pattern(ask, last.get("multi_pattern")) : std::nullopt;
    const auto target = pattern ? target_folder(ask, last.get("multi_target"), *sources) : std::nullopt;
    if (!target)
        return 0;
    job.sources = *sources;
    job.pattern = *pattern;
    job.target = *target;
    std::vector<std::string> choices;
    int last_output = 0;
    for (const collect_output output : all_outputs) {
        // An unknown or missing remembered value matches no form and leaves the first one
        // proposed.
        if (last.get("multi_output") == form_of(output).program)
            last_output = static_cast<int>(choices.size());
        choices.push_back(form_of(output).choice);
    }
    const auto output = ask.choose("Output", choices, last_output);
    if (!output)
        return 0;
    // The chosen index is used on all_outputs directly, so the loop above must add one choice for
    // each output, in the same order.
    job.output = all_outputs[*output];
    if (job.output == collect_output::workbook) {
        const auto workbook = ask.ask("Template workbook", last.get("multi_template"), answer_kind::workbook);
        if (!workbook)
            return 0;
        // Made absolute because it is remembered: a relative path would name another file when the
        // wizard is next started elsewhere.
        job.template_workbook = absolute_path(*workbook);
        const auto sheet = ask.ask("Sheet", last.get("multi_sheet"));
        if (!sheet)
            return 0;
        job.sheet = *sheet;
    }
    const auto header_lines = ask.ask_count("Header lines", proposed_header_lines(job.sources.front(), job.pattern));
    if (!header_lines)
        return 0;
    job.header_lines = *header_lines;

    last.set("multi_sources", joined(job.sources));
    last.set("multi_pattern", job.pattern);
    last.set("multi_target", job.target);
    last.set("multi_output", form_of(job.output).program);
    // With another output the template and sheet remembered from an earlier run stay as they are.
    if (job.output == collect_output::workbook) {
        last.set("multi_template", job.template_workbook);
        last.set("multi_sheet", job.sheet);
    }
    last.save();

    // Settings the target folder already has for the suite come before the wizard's own.
    job.tabread_settings = platform::file_exists(job.target + file_names::suite_settings)
                               ? file_names::suite_settings
                               : file_names::collect_settings;
    // When the suite's settings were found above, the file exists and provide_file leaves it
    // alone.
    if (debug)
        provide_file(job.target + job.tabread_settings, "; tabread's settings for plain printouts\nQuartis 0\n");
    // Lowered first, so that "*.TXT" counts as the usual pattern and needs no settings file.
    if (ascii_lowered(job.pattern) != "*.txt")
        provide_file(job.target + file_names::tallybook_settings, std::string("files ") + job.pattern + "\n");
    const std::string script = job.target + file_names::collect_script_stem + platform::batch_script_extension;
    if (!write_script(script, collect_script(job))) {
        ask.tell(std::string("The script ") + script + " cannot be written.");
        return 1;
    }
    ask.tell(std::string("The script: ") + script + " (run it again at any time). Its first run:");
    // The script prints to the same terminal, so the wizard's own buffered text must go out before
    // it.
    std::fflush(stdout);
    if (ask.shows_program_output())
        return platform::run_batch_script(script, job.target) == 0 ? 0 : 1;
    // The dialogs show the run's summary: what the script printed.
    int exit_code = -1;
    std::string printed;
    // False means that no file could be reserved and the script was not started; the script itself
    // is already in the target folder. Otherwise the run has set exit_code by the time the call
    // returns.
    if (!text_written_by(
            "collect.txt",
            [&](const std::string& path) { exit_code = platform::run_batch_script(script, job.target, path); },
            printed)) {
        ask.tell("No file for the script's output can be written; run it from its folder.");
        return 1;
    }
    for (const std::string& line : output_lines(printed))
        ask.tell(line);
    return exit_code == 0 ? 0 : 1;
}

}  // namespace tabulix::tabassist

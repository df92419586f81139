/*
 * Runs the suite's programs and brings what they write back as text, and offers the path and
 * protocol helpers that both wizards use. Output travels through a temporary file: text_written_by
 * reserves it, lets a callback fill it, reads it and removes it. Programs started by
 * run_suite_program and the script that asks Excel for sheet names both go this way. Its result
 * tells just that the callback ran, so callers keep the success of the run itself in a variable of
 * their own.
 */
#include "tabassist/suite_programs.h"

#include <filesystem>
#include <utility>

#include "export/workbook_script.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/classify.h"
#include "protocol/encoders.h"

namespace tabulix::tabassist {

namespace {

// The sheets through the script host: Excel writes their names into a file.
std::optional<std::vector<std::string>> sheets_through_script_host(const std::string& workbook_path)
{
    // Set inside the callback, because text_written_by does not report whether Excel answered.
    bool written = false;
    const auto ask_excel = [&](const std::string& answers) {
        const std::string script_path = platform::temporary_folder() + "tabassist_sheets.vbs";
        platform::text_writer script;
        if (!script.open(script_path))
            return;
        // The answer file already exists, reserved by text_written_by, so CreateTextFile is told
        // to overwrite it. Alerts are off so that no Excel dialog holds up the run; the workbook
        // is opened read-only, without updating its links, and closed unsaved.
        script.write(
            "' tabassist: the names of the sheets of a workbook, through Excel\n"
            "Option Explicit\n"
            "Dim objFso, objOut, objXlApp, objBook, objSheet\n"
            "Set objFso = CreateObject(\"Scripting.FileSystemObject\")\n"
            "Set objOut = objFso.CreateTextFile(\"" +
            double_quotes(answers) +
            "\", True, False)\n"
            "Set objXlApp = CreateObject(\"Excel.Application\")\n"
            "objXlApp.DisplayAlerts = False\n"
            "Set objBook = objXlApp.Workbooks.Open(\"" +
            double_quotes(workbook_path) +
            "\", 0, True)\n"
            "For Each objSheet In objBook.Worksheets\n"
            "  objOut.WriteLine objSheet.Name\n"
            "Next\n"
            "objBook.Close False\n"
            "objXlApp.Quit\n"
            "objOut.Close\n");
        // The script must be complete on disk before the host starts, hence commit comes first.
        written = script.commit() && run_workbook_script(script_path, answers) == host_result::written;
    };
    std::string answered;
    // The order matters: the call on the left runs ask_excel, which sets written.
    if (!text_written_by("tabassist.txt", ask_excel, answered) || !written)
        return std::nullopt;
    const std::vector<std::string> names = output_lines(answered);
    if (names.empty())
        return std::nullopt;
    return names;
}

}  // namespace

std::string suite_program(const std::string& name)
{
    // The program beside this one is preferred; otherwise the bare name is used as it is.
    const std::string beside = platform::program_folder() + name + platform::program_extension;
    return platform::file_exists(beside) ? beside : name;
}

int run_suite_program(const std::string& name, const std::vector<std::string>& arguments,
                      const std::string& working_folder, std::string& out)
{
    // Stays -1 unless the program is run, so callers can treat each value but 0 as a failure.
    int exit_code = -1;
    const auto run = [&](const std::string& output) {
        platform::process_request request;
        request.arguments = {suite_program(name)};
        request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
        request.working_folder = working_folder;
        request.stdout_file = output;
        request.inherit_handles = true;
        exit_code = platform::run_and_wait(request);
    };
    if (!text_written_by("tabassist.out", run, out))
        return -1;
    // Line ends at the end are dropped, "12\r\n" becoming "12", because the Express Wizard builds
    // file names from the output.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return exit_code;
}

// True means that fill was called, even if it wrote nothing; text is then empty. False means that
// no file could be reserved and fill was not called.
bool text_written_by(const std::string& name, const std::function<void(const std::string&)>& fill, std::string& text)
{
    text.clear();
    std::string path;
    std::FILE* reserved = platform::create_temporary_file(platform::temporary_folder() + name, path);
    if (reserved == nullptr)
        return false;
    // Closed before fill, which passes the path on to another program that opens the file itself.
    std::fclose(reserved);
    fill(path);
    if (!platform::read_file_binary(path, text))
        text.clear();
    platform::remove_file(path);
    platform::forget_temporary_file(path);
    return true;
}

std::vector<std::string> output_lines(const std::string& out)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    // A line end closes a line and does not begin another: "a\r\n\nb\n" gives "a", "" and "b",
    // with no empty line at the end.
    while (begin < out.size()) {
        std::size_t end = out.find('\n', begin);
        if (end == std::string::npos)
            end = out.size();
        std::string line = out.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        begin = end + 1;
    }
    return lines;
}

// Counts the lines before the first element or measurement line: if that is the fourth line, the
// result is 3. After 999 lines without one, or when the file cannot be opened, it is 0.
int header_lines_of(const std::string& protocol_path)
{
    platform::text_reader in;
    if (!in.open(protocol_path))
        return 0;
    std::string line;
    for (int count = 0; count < 999 && in.read_line(line, 254); ++count) {
        const line_kind kind = classify_line(line);
        if (kind == line_element || kind == line_measurement)
            return count;
    }
    return 0;
}

std::optional<std::vector<std::string>> sheets_of(const std::string& workbook_path)
{
    const std::string host = platform::program_folder() + "xlhost" + platform::program_extension;
    // The script host is the way for an installation without xlhost. When xlhost is there but
    // fails, the script is not tried and the result is none.
    if (!platform::file_exists(host))
        return sheets_through_script_host(workbook_path);
    std::string out;
    if (run_suite_program("xlhost", {"--sheets", workbook_path}, "", out) != 0)
        return std::nullopt;
    const std::vector<std::string> names = output_lines(out);
    // No names count as a failure, so a list that is returned has at least one entry.
    if (names.empty())
        return std::nullopt;
    return names;
}

// Keeps the last separator, so folder_part and name_part joined give the path again: "a/b.txt"
// splits into "a/" and "b.txt". A bare name has an empty folder.
std::string folder_part(const std::string& path)
{
    const std::size_t at = path.find_last_of(platform::path_separators);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string name_part(const std::string& path)
{
    const std::size_t at = path.find_last_of(platform::path_separators);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string absolute_path(const std::string& path)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    // On an error the path comes back as it was given; whether the file exists is not tested.
    return error ? path : platform::narrow_path(absolute);
}

}  // namespace tabulix::tabassist

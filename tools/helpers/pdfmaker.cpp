// pdfmaker CONTROL-FILE < JOB.ps
//
// Turns the PostScript print job on standard input into a PDF, through
// Ghostscript or through FreePDF's port program, both found through FreePDF's
// registry entries; where they name no Ghostscript, the system's own (gs on
// PATH on Linux) is used. The control file's first line holds the PDF number, the
// converter choice (0: Ghostscript) and the PDF path; the file is deleted after
// it has been read.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "frontend/frontend.h"
#include "platform/dialogs.h"
#include "platform/file_names.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace {

using namespace tabulix;
using platform::registry_root;
constexpr auto quoted = frontend::file_form::quoted;

constexpr const char* settings_key_names[] = {"SOFTWARE\\shbox\\FreePdfXP", "SOFTWARE\\Wow6432Node\\shbox\\FreePdfXP"};
constexpr const char* start_command_key = "FreePDF\\shell\\open\\command";
constexpr std::size_t control_line_chars = 510;
constexpr std::size_t job_piece_chars = 2054;

struct pdf_job {
    std::string settings_key;  // FreePDF's settings key
    std::string ghostscript;   // Ghostscript's console program
    std::string folder;        // the control file's folder, with a separator
    std::string job_copy;      // "~tmpfile.ps" there
    std::string pdf_path;
    bool use_ghostscript = false;
    bool pdf_path_writable = false;
};

// The folder of a path with a separator behind it. A path without a folder: the
// root of the current drive on Windows (a lone backslash), the current folder
// elsewhere.
std::string folder_of(const std::string& path)
{
    std::string folder = path_folder(path);
    if (path.find(platform::path_separator) == std::string::npos)
        folder = platform::folder_of_bare_name;
    return folder + platform::path_separator;
}

// Creates the file empty to learn whether it can be written. A path that holds a
// line end (an unquoted last token of the control line keeps it) names no file.
bool can_create(const std::string& path)
{
    if (path.find_first_of("\r\n") != std::string::npos)
        return false;
    platform::text_writer probe;
    return probe.open(path, platform::write_mode::direct) && probe.commit();
}

// Reads and deletes the control file, then settles the PDF path and the
// converter. False when the control file opens but cannot be read (it then
// stays, and nothing is deleted).
bool read_control_file(const std::string& control_path, pdf_job& job)
{
    platform::text_reader control;
    control.set_utf8_lines(false);  // the PDF path is a real file name
    if (control.open(control_path)) {
        std::string line;
        control.read_line(line, control_line_chars);
        if (control.failed())
            return false;
        control.close();
        platform::remove_file(control_path);

        std::string number, choice, path, rest = line;
        split_first_token(number, rest, rest);
        split_first_token(choice, rest, rest);
        split_first_token(path, rest, rest);
        const int n = text_to_int(number);
        job.use_ghostscript = text_to_int(choice) == 0;
        job.pdf_path = path;
        if (n >= 1 && n <= 9999)
            job.pdf_path = folder_of(path) + four_digit_number(n) + ".pdf";
        job.pdf_path_writable = can_create(job.pdf_path);
        if (!job.pdf_path_writable)
            job.use_ghostscript = false;
    }
    platform::remove_file(job.pdf_path);
    return true;
}

// Copies the print job into "~tmpfile.ps", its first title line naming the PDF.
bool copy_print_job(const pdf_job& job)
{
    platform::remove_file(job.job_copy);
    platform::text_writer out;
    if (!out.open(job.job_copy, platform::write_mode::replace_on_commit))
        return false;
    const std::string file_name = path_file_name(job.pdf_path);
    const std::string title = path_stem(file_name);

    platform::text_reader in;
    in.set_utf8_lines(false);  // the print job passes byte for byte
    in.open_standard_input();
    std::string piece;
    bool title_done = false;
    while (in.read_line(piece, job_piece_chars)) {
        if (!title_done && piece.compare(0, 9, "%%Title: ") == 0) {
            out.write("%%Title: " + title + "\n");
            title_done = true;
        } else {
            out.write(piece);
        }
    }
    return !in.failed() && out.commit();
}

// A start with the window shown and no standard handles, waited for.
platform::process_request converter_start(std::vector<std::string> arguments)
{
    platform::process_request start;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            start.command_line += ' ';
        start.command_line += quote_if_blank(arguments[i]);
    }
    start.arguments = std::move(arguments);
    start.show_state = platform::show_shown;
    start.no_standard_handles = true;
    return start;
}

void run_ghostscript(const pdf_job& job)
{
    platform::process_request start =
        converter_start({job.ghostscript, "-sDEVICE=pdfwrite", "-o", job.pdf_path, job.job_copy});
    platform::run_and_wait(start);
}

void wait_two_seconds()
{
    const std::time_t start = std::time(nullptr);
    while (std::time(nullptr) < start + 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void run_freepdf(const pdf_job& job)
{
    std::string command;
    if (platform::registry_key_exists(registry_root::classes_root, start_command_key))
        platform::registry_read_string(registry_root::classes_root, start_command_key, "", command);
    else
        platform::message_box("FreePDF not found", "");
    std::string program, rest, program_folder;
    split_first_token(program, rest, command);
    program_folder = path_folder(program);
    const std::string port_program = program_folder + platform::path_separator + "fpRedMon.exe";

    const std::string pdf_folder = path_folder(job.pdf_path);
    const auto hklm = registry_root::local_machine;
    platform::registry_write_string(hklm, job.settings_key, "Desktop", pdf_folder + platform::path_separator);
    platform::registry_write_string(hklm, job.settings_key, "ADefault", "desktop");
    platform::registry_write_string(hklm, job.settings_key, "DesktopCaption", "Create PDF");
    platform::registry_write_string(hklm, job.settings_key, "APol", "disablesaveas disableemail disablemultidoc");

    platform::process_request start = converter_start({port_program, job.job_copy});
    start.inherit_handles = true;
    start.creation_flags = platform::create_new_process_group | platform::create_breakaway_from_job;
    platform::run_and_wait(start);
    wait_two_seconds();

    platform::registry_delete_value(hklm, job.settings_key, "DesktopCaption");
    platform::registry_write_string(hklm, job.settings_key, "ADefault", "");
    platform::registry_write_string(hklm, job.settings_key, "APol", "");
    platform::registry_write_string(hklm, job.settings_key, "Desktop", "");
}

// Ghostscript as the system provides it apart from any registry entry: "gs"
// on the search path where installed programs are found there; empty where
// they are found through the registry.
std::string installed_ghostscript()
{
    return platform::programs_installed_on_path ? platform::find_program("gs") : std::string();
}

int make_pdf(const std::string& control_path)
{
    pdf_job job;
    for (const char* key : settings_key_names) {
        if (platform::registry_key_exists(registry_root::local_machine, key)) {
            job.settings_key = key;
            break;
        }
    }
    if (!job.settings_key.empty())
        platform::registry_read_string(registry_root::local_machine, job.settings_key, "gswin32c", job.ghostscript);
    // Where the registry names no Ghostscript, the system's own does the work.
    const std::string installed = installed_ghostscript();
    const bool system_ghostscript = job.ghostscript.empty() && !installed.empty();
    if (system_ghostscript)
        job.ghostscript = installed;
    else if (job.settings_key.empty()) {
        platform::message_box("ghostscript not found", "");
        return 0;
    }

    job.folder = folder_of(control_path);
    job.job_copy = job.folder + file_names::print_job_copy;
    job.pdf_path = job.folder + file_names::print_job_pdf;
    if (!read_control_file(control_path, job))
        return frontend::fail("cannot read", control_path, quoted);
    if (system_ghostscript && job.settings_key.empty()) {
        // Without FreePDF's keys there is no FreePDF to turn to: Ghostscript
        // makes the PDF, and a PDF path it cannot write is a failure.
        if (!job.pdf_path_writable)
            return frontend::fail("cannot create", job.pdf_path, quoted);
        job.use_ghostscript = true;
    }

    if (!copy_print_job(job))
        return frontend::fail("cannot write", job.job_copy, quoted);
    if (job.use_ghostscript)
        run_ghostscript(job);
    else
        run_freepdf(job);
    return 0;
}

}  // namespace

// The answer to --help.
constexpr const char* help_text =
    "Usage: pdfmaker CONTROLFILE < JOB.ps\n"
    "Turns the PostScript job on standard input into the PDF that the first line\n"
    "of CONTROLFILE names (\"NUMBER CHOICE PATH\", CHOICE 0: Ghostscript), then\n"
    "deletes CONTROLFILE. More: man pdfmaker\n";

int main(int argc, char** argv)
{
    platform::set_arguments(argc, argv);
    frontend::set_program_name("pdfmaker");
    if (tabulix::frontend::answer_help(help_text))
        return 0;
    const std::vector<std::string> arguments = tabulix::frontend::arguments();
    if (arguments.size() != 1)
        return 0;
    return make_pdf(arguments[0]);
}

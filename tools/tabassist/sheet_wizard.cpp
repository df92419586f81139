/*
 * Converts one protocol by asking for it, for the kind of workbook and for the header lines, then
 * running the suite program that fits. Both file questions repeat until an existing file is named,
 * and a cancel ends the wizard before anything is remembered or run. The programs work in the
 * protocol's folder, where the result is then looked for. With debug on, tabread runs as well on
 * the same protocol and header lines, after the conversion has succeeded.
 */
#include <optional>

#include "platform/file_names.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "tabassist/suite_programs.h"
#include "tabassist/wizards.h"

namespace tabulix::tabassist {

namespace {

// A file that exists, asked for until one is named; none when cancelled.
std::optional<std::string> existing_file(questions& ask, const std::string& prompt, const std::string& proposal,
                                         answer_kind kind)
{
    for (;;) {
        const auto answer = ask.ask(prompt, proposal, kind);
        if (!answer)
            return std::nullopt;
        // Returned absolute, so that folder_part finds a folder even when the user typed a bare
        // file name.
        if (!answer->empty() && platform::file_exists(*answer))
            return absolute_path(*answer);
        ask.tell(std::string("No file ") + *answer + ".");
    }
}

// The sheet of the workbook: chosen from its list, or named when the
// sheets cannot be listed.
std::optional<std::string> sheet_of(questions& ask, const std::string& workbook, const std::string& proposal)
{
    const auto sheets = sheets_of(workbook);
    if (!sheets) {
        ask.tell(std::string("The sheets of ") + workbook + " cannot be listed.");
        // A name typed here is not compared with the workbook.
        return ask.ask("Sheet", proposal);
    }
    // The first sheet is proposed when the remembered one is not in this workbook. sheets_of gives
    // no empty list, so index 0 exists.
    int proposed = 0;
    for (std::size_t i = 0; i < sheets->size(); ++i)
        if ((*sheets)[i] == proposal)
            proposed = static_cast<int>(i);
    const auto chosen = ask.choose("Sheet", *sheets, proposed);
    if (!chosen)
        return std::nullopt;
    return (*sheets)[*chosen];
}

// tabread's table of the protocol, with the folder's settings, else those
// of a plain printout; opened when it was written.
void show_recognised(questions& ask, const std::string& folder, const std::string& file, int header_lines)
{
    std::string settings = folder + file_names::suite_settings;
    std::string temporary;
    if (!platform::file_exists(settings)) {
        std::FILE* f = platform::create_temporary_file(platform::temporary_folder() + "printout.ini", temporary);
        // A buffered write may fail as late as the close, so the result of fclose counts too. The
        // file has to be closed before tabread reads it.
        if (f == nullptr || std::fputs("Quartis 0\r\n", f) < 0 || std::fclose(f) != 0) {
            ask.tell("No settings file for tabread could be written.");
            return;
        }
        settings = temporary;
    }
    std::string number;
    const int exit_code =
        run_suite_program("tabread", {folder, file, std::to_string(header_lines), "0", settings}, folder, number);
    // The name is empty when the folder's own settings were used, so those are not removed.
    if (!temporary.empty()) {
        platform::remove_file(temporary);
        platform::forget_temporary_file(temporary);
    }
    const std::string table = folder + file_names::tabread_table;
    // The exit code is tested as well as the file, since a table from an earlier run may still lie
    // in the folder.
    if (exit_code != 0 || !platform::file_exists(table)) {
        ask.tell("tabread could not write what it recognised.");
        return;
    }
    ask.tell("What was recognised: " + table);
    platform::open_with_system(table);
}

}  // namespace

// Returns 0 after a cancel or a finished conversion, 1 when the conversion failed. Trouble with
// tabread's table is told but does not change the result.
int sheet_wizard(questions& ask, remembered& last, bool debug)
{
    ask.title("Express Wizard: Convert Values into an Excel-Sheet");
    const auto protocol = existing_file(ask, "Protocol", last.get("sheet_protocol"), answer_kind::protocol);
    if (!protocol)
        return 0;
    // Any other remembered text, and none at all, proposes a new workbook.
    const int last_kind = last.get("sheet_workbook_kind") == "existing" ? 1 : 0;
    const auto kind = ask.choose("Into", {"a new workbook", "a sheet of an existing workbook"}, last_kind);
    if (!kind)
        return 0;
    std::optional<std::string> workbook, sheet;
    if (*kind == 1) {
        workbook = existing_file(ask, "Workbook", last.get("sheet_workbook"), answer_kind::workbook);
        if (workbook)
            sheet = sheet_of(ask, *workbook, last.get("sheet_sheet"));
        // Covers both questions: without a workbook the sheet is not asked for and stays empty.
        if (!sheet)
            return 0;
    }
    const auto header_lines = ask.ask_count("Header lines", header_lines_of(*protocol));
    if (!header_lines)
        return 0;

    last.set("sheet_protocol", *protocol);
    last.set("sheet_workbook_kind", *kind == 1 ? "existing" : "new");
    // For a new workbook the remembered workbook and sheet are left for a later run.
    if (*kind == 1) {
        last.set("sheet_workbook", *workbook);
        last.set("sheet_sheet", *sheet);
    }
    last.save();

    // The folder keeps its separator, so file names can be joined to it directly.
    const std::string folder = folder_part(*protocol), file = name_part(*protocol);
    const std::string lines = std::to_string(*header_lines);
    std::string number;
    // number receives what the program prints, without its last line end. The names of the copies
    // are built from it below: with 12 they are 12.txt and 12.xls.
    const int exit_code =
        *kind == 1 ? run_suite_program("tabxlsadd", {*workbook, *sheet, folder, file, lines, "0"}, folder, number)
                   : run_suite_program("tabxlsnew", {folder, file, lines, "0"}, folder, number);
    const std::string result = folder + (*kind == 1 ? file_names::filled_workbook : file_names::new_workbook);
    if (exit_code != 0 || !platform::file_exists(result)) {
        ask.tell(std::string("The conversion failed: no workbook ") + result + ".");
        return 1;
    }
    ask.tell(std::string("The workbook: ") + result);
    ask.tell(std::string("The copies: ") + folder + number + ".txt, " + folder + number + ".xls");
    if (debug)
        show_recognised(ask, folder, file, *header_lines);
    // The workbook is written by now, so failing to open it earns a hint and not an error code.
    if (!platform::open_with_system(result))
        ask.tell("Open it with your spreadsheet program.");
    return 0;
}

}  // namespace tabulix::tabassist

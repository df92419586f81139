#include "tabulix/commands.h"

#include <array>
#include <vector>

#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/tokens.h"
#include "tabulix/resource.h"

namespace tabulix::gui {

namespace {

constexpr std::array<dialog_control, 9> controls = {{
    {IDC_EXPRESS_WIZARD, TEXT_EXPRESS_WIZARD, TEXT_EXPRESS_WIZARD_NOTE, false},
    {IDC_EXTENDED_WIZARD, TEXT_EXTENDED_WIZARD, TEXT_EXTENDED_WIZARD_NOTE, false},
    {IDC_STATISTICS, TEXT_STATISTICS, TEXT_STATISTICS_NOTE, false},
    {IDC_ALTERNATE_TOLERANCES, TEXT_ALTERNATE_TOLERANCES, "", true},
    {IDC_HTML_DEBUG, TEXT_HTML_DEBUG, "", true},
    {IDC_EXCEL_STATISTICS, TEXT_EXCEL_STATISTICS, TEXT_EXCEL_STATISTICS_NOTE, false},
    {IDC_SETTINGS, TEXT_SETTINGS, TEXT_SETTINGS_NOTE, false},
    {IDC_BATCH_EDITOR, TEXT_BATCH_EDITOR, TEXT_BATCH_EDITOR_NOTE, false},
    {IDCANCEL, TEXT_CANCEL, "", false},
}};

dialog_command started(std::string command_line, int show_state, bool closes = false)
{
    return {std::move(command_line), start_method::process, show_state, closes};
}

dialog_command interpreted(std::string command_text, int show_state, bool closes = false)
{
    return {std::move(command_text), start_method::command_interpreter, show_state, closes};
}

// A script or program the dialog starts by name: the bare name when the
// current folder holds it or the program folder does not, else the program
// folder's copy (the dialog of an installation starts in the user's own
// folder, while the suite's scripts stay beside the programs).
std::string located(const command_host& host, const std::string& name)
{
    if (host.program_folder.empty() || platform::file_exists(name) ||
        !platform::file_exists(host.program_folder + name))
        return name;
    return quote_if_blank(host.program_folder + name);
}

// A command the Windows dialog hands to COMSPEC as a program of its own, in a
// minimised window; the Linux forms give the text to the command interpreter.
dialog_command through_comspec(const command_host& host, const std::string& command_text)
{
    if (host.windows)
        return started(host.comspec + " /c " + command_text, platform::show_minimize);
    return interpreted(command_text, platform::show_minimize);
}

// A Linux program of the suite, from this program's folder when it is
// there, else from the search path, with the menu's terminal for its texts.
dialog_command linux_program(const command_host& host, const std::string& name, const std::string& arguments,
                             bool closes = false)
{
    std::string program = name;
    if (!host.program_folder.empty() && platform::file_exists(host.program_folder + name))
        program = quote_if_blank(host.program_folder + name);
    dialog_command command = started(program + arguments, platform::show_default, closes);
    command.shows_its_output = true;
    return command;
}

// The statistics variants by their Linux names; the alternate tolerances by
// an option in place of the script.
dialog_command linux_statistics(const command_host& host, const dialog_choices& choices)
{
    return linux_program(host, choices.debug ? "tallybook_xlsm2" : "tallybook_xlsm",
                         choices.alternate_tolerances ? " --alternate" : "", true);
}

// The editor when neither VISUAL nor EDITOR names one; empty when there is none.
std::string installed_editor()
{
    for (const char* editor : {"sensible-editor", "nano", "vi"})
        if (!platform::find_program(editor).empty())
            return editor;
    return {};
}

}  // namespace

bool set_check_box(dialog_choices& choices, int id, bool checked)
{
    switch (id) {
    case IDC_ALTERNATE_TOLERANCES: choices.alternate_tolerances = checked; return true;
    case IDC_HTML_DEBUG: choices.debug = checked; return true;
    default: return false;
    }
}

bool check_box_checked(const dialog_choices& choices, int id)
{
    if (id == IDC_ALTERNATE_TOLERANCES)
        return choices.alternate_tolerances;
    if (id == IDC_HTML_DEBUG)
        return choices.debug;
    return false;
}

std::span<const dialog_control> dialog_controls() { return controls; }

command_host current_command_host()
{
    command_host host;
    host.windows = platform::windows_command_forms;
    host.comspec = platform::environment("COMSPEC");
    if (host.comspec.empty())
        host.comspec = "cmd.exe";  // the interpreter to use when COMSPEC is unset
    host.editor = platform::environment("VISUAL");
    if (host.editor.empty())
        host.editor = platform::environment("EDITOR");
    if (host.editor.empty())
        host.editor = installed_editor();
    host.program_folder = platform::program_folder();
    return host;
}

std::optional<dialog_command> command_for_button(int id, const dialog_choices& choices, const command_host& host)
{
    const char* debug_argument = choices.debug ? "1" : "0";
    switch (id) {
    case IDC_EXPRESS_WIZARD:
        if (!host.windows)
            return linux_program(host, "tabassist", std::string(" sheet ") + debug_argument);
        return started("wscript " + located(host, "assist_sheet.vbs") + " " + debug_argument, platform::show_shown);
    case IDC_EXTENDED_WIZARD:
        if (!host.windows)
            return linux_program(host, "tabassist", std::string(" multi ") + debug_argument);
        return started("wscript " + located(host, "assist_multi.vbs") + " " + debug_argument, platform::show_shown);
    case IDC_STATISTICS:
        if (!host.windows)
            return linux_statistics(host, choices);
        if (!choices.alternate_tolerances)
            return interpreted(located(host, choices.debug ? "tallybook_xlsm2.exe" : "tallybook_xlsm.exe") + " ",
                               platform::show_default, true);
        return started("wscript " + located(host, choices.debug ? "altlimits_book2.vbs" : "altlimits_book.vbs"),
                       platform::show_shown, true);
    case IDC_SETTINGS:
        if (!host.windows)
            return interpreted(host.editor + " " + settings_file_name, platform::show_default);
        return through_comspec(host, std::string("notepad.exe ") + settings_file_name);
    case IDC_EXCEL_STATISTICS:
        if (!host.windows)
            return linux_program(host, "sheetcompare", "");
        return interpreted(located(host, "sheetcompare.exe"), platform::show_default);
    case IDC_BATCH_EDITOR:
        if (!host.windows)
            return dialog_command{host.editor, start_method::batch_editor};
        return through_comspec(host, located(host, "plainedit.bat"));
    default: return std::nullopt;
    }
}

std::string provide_settings_file(const command_host& host)
{
    if (platform::file_exists(settings_file_name))
        return {};
    for (const char* place : {"", "../share/doc/tabulix/"}) {
        const std::string sample = host.program_folder + place + settings_file_name;
        if (!platform::file_exists(sample))
            continue;
        if (!platform::copy_file_binary(sample, settings_file_name))
            return "Cannot copy the sample settings file " + sample + " to " + settings_file_name + ".";
        return "Copied the sample settings file " + sample + " to " + settings_file_name + ".";
    }
    return std::string("No sample settings file found: the editor starts on a new ") + settings_file_name + ".";
}

int run_dialog_command(const dialog_command& command)
{
    if (command.how == start_method::batch_editor)
        return -1;
    if (command.how == start_method::command_interpreter)
        return platform::run_command_interpreter(command.command_line, command.show_state);
    // Windows takes the command line as it stands; elsewhere its tokens are the
    // argument vector.
    platform::process_request request;
    request.command_line = command.command_line;
    std::string token, rest = command.command_line;
    while (!rest.empty()) {
        split_first_token(token, rest, rest);
        request.arguments.push_back(token);
    }
    request.no_standard_handles = !command.shows_its_output;
    request.inherit_handles = true;
    request.show_state = command.show_state;
    request.creation_flags = platform::create_new_process_group;
    return platform::run_and_wait(request);
}

}  // namespace tabulix::gui

// The commands of the main dialog: which control starts what, for the Windows
// dialog and the terminal menu alike.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace tabulix::gui {

// What the two check boxes of the dialog have chosen.
struct dialog_choices {
    bool debug = false;        // "HTML-Debug" checked
    std::string variant_name;  // "Sondertoleranz" while "Alternate Tolerances" is checked
};

// Records the new state of check box `id`. False when `id` is no check box.
bool set_check_box(dialog_choices& choices, int id, bool checked);
// Whether check box `id` shows a tick for these choices.
bool check_box_checked(const dialog_choices& choices, int id);

// One control of the dialog as a view lists it, top to bottom: the push buttons
// with their notes, the two check boxes (note empty) and the cancel button.
struct dialog_control {
    int id;
    const char* text;
    const char* note;
    bool check_box;
};
std::span<const dialog_control> dialog_controls();

// How a command is started.
enum class start_method {
    process,              // the command line started as a program
    command_interpreter,  // the command text run by the command interpreter
};

struct dialog_command {
    std::string command_line;  // program and arguments, or the interpreter's command text
    start_method how = start_method::process;
    int show_state = -1;  // platform show state of the started program's window
    bool closes_dialog = false;
};

// What the command lines take from the running system.
struct command_host {
    bool windows = false;        // the Windows command lines; else the Linux forms
    std::string comspec;         // the command interpreter: COMSPEC, cmd.exe when unset; Windows
    std::string editor;          // the settings editor; Linux
    std::string program_folder;  // this program's folder, with its separator: a script or program
                                 // missing in the current folder is started from there; on
                                 // Linux the statistics programs are looked for there first
};
// The host of this program: the platform, the command interpreter, the
// editor: $VISUAL, else $EDITOR, else "vi", and the program folder.
command_host current_command_host();

// The command that button `id` starts with these choices; none for an id that
// is no command button.
std::optional<dialog_command> command_for_button(int id, const dialog_choices& choices, const command_host& host);

// Starts the command and waits for it without a time limit. False when it
// could not be started; the caller decides whether to say so.
bool run_dialog_command(const dialog_command& command);

}  // namespace tabulix::gui

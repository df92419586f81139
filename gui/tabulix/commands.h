// The commands of the main dialog: which control starts what, for the Windows
// dialog and the terminal menu alike.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/file_names.h"

namespace tabulix::gui {

// What the two check boxes of the dialog have chosen.
struct dialog_choices {
    bool debug = false;                 // "HTML-Debug" checked
    bool alternate_tolerances = false;  // "Alternate Tolerances" checked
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
    batch_editor,         // the terminal menu's own batch editor (batch_editor.h); the
                          // command line names the editor
};

struct dialog_command {
    std::string command_line;  // program and arguments, or the interpreter's command text
    start_method how = start_method::process;
    int show_state = -1;  // platform show state of the started program's window
    bool closes_dialog = false;
    bool shows_its_output = false;  // the program writes on the menu's terminal (else it
                                    // has no standard handles)
};

// What the command lines take from the running system.
struct command_host {
    bool windows = false;        // the Windows command lines; else the Linux forms
    std::string comspec;         // the command interpreter: COMSPEC, cmd.exe when unset; Windows
    std::string editor;          // the settings and batch file editor; Linux (empty: none)
    std::string program_folder;  // this program's folder, with its separator: a script or program
                                 // missing in the current folder is started from there (Windows);
                                 // on Linux the statistics programs and the sample settings are
                                 // looked for there
};
// The host of this program: the platform, the command interpreter, the
// editor: $VISUAL, else $EDITOR, else the first of sensible-editor, nano and
// vi on the search path (empty when none is), and the program folder.
command_host current_command_host();

// The settings file the Settings command edits, in the current folder.
inline constexpr const char* settings_file_name = file_names::suite_settings;

// Before the Linux Settings command: when the current folder has no settings
// file, the sample settings file is copied into it, from beside this program
// or from the installed documentation (PROGRAM_FOLDER/../share/doc/tabulix/).
// Returns the one line that says what was done ("" when the folder has a
// settings file already).
std::string provide_settings_file(const command_host& host);

// The command that button `id` starts with these choices; none for an id that
// is no command button.
std::optional<dialog_command> command_for_button(int id, const dialog_choices& choices, const command_host& host);

// Starts the command and waits for it without a time limit. Returns its exit
// code, or -1 when it could not be started (or is the menu's own); the
// caller decides whether to say so.
int run_dialog_command(const dialog_command& command);

}  // namespace tabulix::gui

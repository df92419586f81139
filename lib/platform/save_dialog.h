// The save-file dialog: asks the user for the name of one file to save.
//
// Windows shows the system's "Save As" dialog. Elsewhere `zenity --file-selection
// --save` asks when a display and zenity are there; otherwise the title is shown
// as a prompt on standard error and one line is read from standard input: an
// empty line or the end of the input is a cancel, a relative answer lies in the
// initial folder, and an answer without an extension gets the default extension.
//
// The environment variable TABULIX_SAVE_DIALOG=prompt chooses the prompt on
// every system (for scripts without a desktop and for tests).
#pragma once

#include <string>

namespace tabulix::platform {

struct save_dialog_request {
    std::string title;
    // File types: pairs of a description and its pattern ("All files", "*.*"),
    // each text ended by '\0', the list ended by one more '\0'.
    std::string filter;
    int filter_index = 1;      // the preselected file type, 1-based
    std::string initial_name;  // the text the file-name box starts with
    std::string initial_folder;
    std::string default_extension;  // without the point
};

// Shows the dialog and waits for it. True, with the chosen file's full path, when
// a file was chosen; false when the dialog was cancelled or failed.
bool show_save_dialog(const save_dialog_request& request, std::string& chosen);

// The prompt form of the dialog, which show_save_dialog uses where it shows no
// dialog: the title and ": " on standard error, one answer line from standard input.
bool show_save_prompt(const save_dialog_request& request, std::string& chosen);

// Makes the chosen path of an answer (without its line end): false for an empty
// answer; a relative answer lies in the initial folder (the current folder when
// that is empty or relative too), and a file name without a point gets the
// default extension.
bool save_prompt_answer(const save_dialog_request& request, const std::string& answer, std::string& chosen);

// True when TABULIX_SAVE_DIALOG asks for the prompt.
bool save_prompt_wanted();

}  // namespace tabulix::platform

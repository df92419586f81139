// One page of a wizard in a dialog window: what was told since the last page,
// a question with its proposed answer, and either a text field (with a
// "Browse..." button for files and folders, which opens the system's open-file
// or folder dialog) or a list to choose from; "Next >" and "Cancel". The page
// is the program's resource dialog IDD_WIZARD_PAGE (wizard_page_ids.h names
// its controls). Windows only: elsewhere no page is shown.
#pragma once

#include <string>
#include <vector>

namespace tabulix::platform {

#ifdef _WIN32
inline constexpr bool wizard_pages_shown = true;
#else
inline constexpr bool wizard_pages_shown = false;
#endif

// What the answer names, and so what "Browse..." offers: nothing (a text),
// a protocol or a workbook (the open-file dialog, showing those files
// first), a folder, or one more folder of a list separated by ';'.
enum class browse_for { nothing, protocol, workbook, folder, folder_list };

struct wizard_page {
    std::string caption;               // the wizard's name
    std::string message;               // what was told since the last page; may be empty
    std::string prompt;                // the question
    std::string answer;                // in: the proposal; out: the answer (text field)
    std::vector<std::string> choices;  // a list instead of the text field when not empty
    int chosen = -1;                   // in: the proposal; out: the choice (0-based)
    browse_for browse = browse_for::nothing;
};

enum class page_outcome { next, cancelled, not_shown };

page_outcome show_wizard_page(wizard_page& page);

}  // namespace tabulix::platform

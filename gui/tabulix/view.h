// The main dialog of the program: a Windows dialog, or a menu in the terminal.
#pragma once

namespace tabulix::gui {

// Shows the main dialog modally and returns when it closes.
void show_main_dialog();

}  // namespace tabulix::gui

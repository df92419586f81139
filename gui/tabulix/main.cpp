// tabulix: with a command, runs it minimised and waits for it (a leading number
// first makes one of its file arguments name a numbered file); without one,
// shows the main dialog.
#include "frontend/frontend.h"
#include "tabulix/launcher.h"
#include "platform/system.h"
#include "tabulix/view.h"

// The answer to --help.
constexpr const char* help_text =
    "Usage: tabulix [NUMBER] COMMAND [ARGUMENTS...]\n"
    "Runs COMMAND minimised and waits for it; a leading NUMBER (at most 7 digits)\n"
    "makes a file argument name the numbered file NNNN.EXT (at least four digits:\n"
    "0007, 12345). Without arguments: the main dialog (Windows) or a menu in the\n"
    "terminal (Linux). More: man tabulix\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("tabulix");
    if (tabulix::frontend::answer_help(help_text))
        return 0;
    if (!tabulix::gui::run_launcher(tabulix::gui::launcher_argument_text()))
        tabulix::gui::show_main_dialog();
    return 0;
}

// tabulix: with a command, runs it minimised and waits for it (a leading number
// first makes one of its file arguments name a numbered file); without one,
// shows the main dialog.
#include "launcher.h"
#include "platform/system.h"
#include "view.h"

int main(int argc, char** argv) {
    tabulix::platform::set_arguments(argc, argv);
    if (!tabulix::run_launcher(tabulix::launcher_argument_text())) tabulix::show_main_dialog();
    return 0;
}

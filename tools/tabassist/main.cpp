// tabassist sheet|multi 0|1: the suite's two wizards (the Express Wizard,
// one protocol into a workbook; the Extended Wizard, a script that collects
// and converts the protocols of several folders). 1 also shows what tabread
// recognised. Questions on dialog pages (Windows) or in the terminal.
#include <cstdio>
#include <string>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "tabassist/wizards.h"

constexpr const char* usage_text =
    "Usage: tabassist sheet|multi 0|1\n"
    "  sheet  Express Wizard: one protocol into a new workbook or a sheet of one\n"
    "  multi  Extended Wizard: a script that collects and converts the protocols\n"
    "         of several folders, written into the target folder and run once\n"
    "  1      also tabread's table of what was recognised (HTML-Debug)\n"
    "More: man tabassist\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("tabassist");
    if (tabulix::frontend::answer_help(usage_text))
        return 0;
    const auto args = tabulix::frontend::arguments();
    if (args.size() != 2 || (args[0] != "sheet" && args[0] != "multi") || (args[1] != "0" && args[1] != "1")) {
        tabulix::frontend::print_usage(usage_text, stderr);
        return 1;
    }
    const auto ask = tabulix::tabassist::user_questions();
    tabulix::tabassist::remembered last;
    last.load();
    const bool debug = args[1] == "1";
    const int exit_code = args[0] == "sheet" ? tabulix::tabassist::sheet_wizard(*ask, last, debug)
                                             : tabulix::tabassist::multi_wizard(*ask, last, debug);
    if (ask->failed()) {
        return tabulix::frontend::fail(
            "the wizard's dialog cannot be shown (TABULIX_ASSIST_DIALOG=prompt asks in the console)");
    }
    ask->close();
    return exit_code;
}

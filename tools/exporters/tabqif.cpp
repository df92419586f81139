// tabqif: a protocol printout as a QIF 3.0 Results document for SPC software.
//
//   tabqif <folder> <protocol file> [<header lines> [<unnumbered lines>]]
//
// Writes "tabqif.qif" in the folder (the part, its characteristics and the
// protocol's values), copies the protocol to <number>.txt and the file to
// <number>.qif there, and prints the protocol number.
#include "exporters/spc_export.h"
#include "frontend/frontend.h"
#include "platform/system.h"

// The answer to --help.
constexpr const char* help_text =
    "Usage: tabqif FOLDER PROTOCOL [HEADERLINES [UNNUMBERED]]\n"
    "Converts the protocol printout FOLDER+PROTOCOL into the QIF 3.0 Results\n"
    "file FOLDER+tabqif.qif for SPC software, copies the protocol to NUMBER.txt\n"
    "and the file to NUMBER.qif in FOLDER and prints the protocol number.\n"
    "UNNUMBERED 0 leaves out unnumbered measurements (default 1). The header\n"
    "labels: tabspc.ini. FOLDER ends with the path separator. More: man tabqif\n";

int main(int argc, char** argv)
{
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    frontend::set_program_name("tabqif");
    if (frontend::answer_help(help_text))
        return 0;
    return frontend::exit_code(
        exporters::run_spc_exporter(exporters::read_spc_arguments(frontend::arguments()), exporters::spc_format::qif));
}

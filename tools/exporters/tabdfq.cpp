// tabdfq: a protocol printout as an AQDEF file (ASCII transfer format) for SPC
// software.
//
//   tabdfq <folder> <protocol file> [<header lines> [<unnumbered lines>]]
//
// Writes "tabdfq.dfq" in the folder (the part, its characteristics and the
// protocol's values), copies the protocol to <number>.txt and the file to
// <number>.dfq there, and prints the protocol number.
#include "exporters/spc_export.h"
#include "frontend/frontend.h"
#include "platform/system.h"

// The answer to --help.
constexpr const char* help_text =
    "Usage: tabdfq FOLDER PROTOCOL [HEADERLINES [UNNUMBERED]]\n"
    "Converts the protocol printout FOLDER+PROTOCOL into the AQDEF file\n"
    "FOLDER+tabdfq.dfq for SPC software, copies the protocol to NUMBER.txt and\n"
    "the file to NUMBER.dfq in FOLDER and prints the protocol number.\n"
    "UNNUMBERED 0 leaves out unnumbered measurements (default 1). The header\n"
    "labels: tabspc.ini. FOLDER ends with the path separator. More: man tabdfq\n";

int main(int argc, char** argv)
{
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    frontend::set_program_name("tabdfq");
    if (frontend::answer_help(help_text))
        return 0;
    return frontend::exit_code(exporters::run_spc_exporter(exporters::read_spc_arguments(frontend::arguments()),
                                                           exporters::spc_format::aqdef));
}

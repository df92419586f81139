// tabxlsnew: a protocol printout into the first sheet of a new Excel workbook.
//
//   tabxlsnew <folder> <protocol file> [<header lines> [<write unnumbered rows>]]
//
// Writes the workbook script "qv2xls.vbs" in the folder, runs it with the
// script host (the workbook "qv2xls.xls" is its result), deletes it, copies
// the protocol to <number>.txt and the workbook to <number>.xls, and prints
// the protocol number.
#include "frontend/frontend.h"
#include "platform/system.h"
#include "export/exporter.h"
#include "exporters/workbook_export.h"

// The answer to --help.
constexpr const char* help_text =
    "Usage: tabxlsnew FOLDER PROTOCOL [HEADERLINES [UNNUMBERED]]\n"
    "Converts the protocol printout FOLDER+PROTOCOL into the first sheet of the\n"
    "new workbook FOLDER+qv2xls.xls through the script host, copies the protocol\n"
    "to NUMBER.txt and the workbook to NUMBER.xls and prints the protocol number.\n"
    "FOLDER ends with the path separator. More: man tabxlsnew\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("tabxlsnew");
    if (tabulix::frontend::answer_help(help_text))
        return 0;
    tabulix::exporters::workbook_export job;
    job.arguments = tabulix::read_exporter_arguments(tabulix::frontend::arguments());
    return tabulix::exporters::export_to_workbook(job);
}

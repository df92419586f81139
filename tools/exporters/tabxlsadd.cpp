// tabxlsadd: a protocol printout into a named sheet of a copy of a workbook.
//
//   tabxlsadd <workbook> <sheet> <folder> <protocol file> <header lines> <write unnumbered rows>
//
// Copies the workbook to "qv2excel.xls" in the folder, writes the workbook
// script "qv2xls.vbs" that fills the sheet, runs it with the script host,
// deletes it, copies the protocol to <number>.txt and the workbook to
// <number>.xls, and prints the protocol number. Any other argument count
// prints the usage text and touches no file.
#include "frontend/frontend.h"
#include "platform/system.h"
#include "export/exporter.h"
#include "protocol/text.h"
#include "exporters/workbook_export.h"

// The usage text, for a wrong argument count and for --help.
constexpr const char* usage_text =
    "Parameterformat: [Excel-Quellfile] [Arbeitsblattname] "
    "[Arbeitsberzeichnis der Messung mit abschliessendem \\] [Datei der Messung] "
    "[Headerlines] [Zusatz Daten ? (>0)]\n"
    "Alle 6 Parameter sind erforderlich !\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("tabxlsadd");
    if (tabulix::frontend::answer_help(usage_text))
        return 0;
    const auto args = tabulix::frontend::arguments();
    if (args.size() != 6) {
        tabulix::frontend::print_usage(usage_text);
        return 0;
    }
    tabulix::exporters::workbook_export job;
    job.fill_template = true;
    job.template_path = args[0];
    job.sheet_name = args[1];
    job.arguments.folder = args[2];
    job.arguments.protocol_file = args[3];
    job.arguments.header_lines = tabulix::text_to_int(args[4]);
    job.arguments.write_unnumbered_rows = tabulix::text_to_int(args[5]);
    return tabulix::exporters::export_to_workbook(job);
}

// tabxlsnew: a protocol printout into the first sheet of a new Excel workbook.
//
//   tabxlsnew <folder> <protocol file> [<header lines> [<write unnumbered rows>]]
//
// Writes the workbook script "qv2xls.vbs" in the folder, runs it with the
// script host (the workbook "qv2xls.xls" is its result), deletes it, copies
// the protocol to <number>.txt and the workbook to <number>.xls, and prints
// the protocol number.
#include "platform/system.h"
#include "protocol/exporter.h"
#include "workbook_export.h"

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::workbook_export job;
    job.program = "tabxlsnew";
    job.arguments = tabulix::read_exporter_arguments(tabulix::exporter_command_arguments());
    return tabulix::export_to_workbook(job);
}

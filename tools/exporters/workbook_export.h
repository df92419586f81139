// What tabxlsnew and tabxlsadd share: the workbook script they write, run
// and delete, and the copies they make.
#pragma once

#include <string>

#include "export/exporter.h"

namespace tabulix::exporters {

struct workbook_export {
    exporter_arguments arguments;  // folder, protocol file, header lines, flag
    // false: a new workbook "qv2xls.xls". true: template_path copied to
    // "qv2excel.xls", and the sheet named sheet_name filled.
    bool fill_template = false;
    std::string template_path;
    std::string sheet_name;
};

// Writes the script "qv2xls.vbs" in the folder, runs it with the script host
// and deletes it, then copies the protocol to <number>.txt and the workbook
// to <number>.xls and prints the protocol number. Returns the exit code:
// 0, or 1 after a one-line message when the protocol or the template cannot
// be read, a file the tool itself writes cannot be written, or the script
// host fails or leaves no workbook (then no copies are made).
int export_to_workbook(const workbook_export& job);

}  // namespace tabulix::exporters

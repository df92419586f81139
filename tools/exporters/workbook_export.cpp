#include "workbook_export.h"

#include <cstdio>
#include <string_view>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/encoders.h"
#include "protocol/row_writers.h"
#include "protocol/walk.h"

namespace tabulix {

namespace {

int fail(const workbook_export& job, const char* what, const std::string& path)
{
    return frontend::fail(job.program, what, path);
}

}  // namespace

int export_to_workbook(const workbook_export& job)
{
    const exporter_arguments& args = job.arguments;
    const bool new_workbook = !job.fill_template;
    const std::string protocol_path = args.folder + args.protocol_file;
    const std::string workbook_path = args.folder + (new_workbook ? "qv2xls.xls" : "qv2excel.xls");
    const std::string script_path = args.folder + "qv2xls.vbs";

    platform::text_reader protocol;
    if (!protocol.open(protocol_path))
        return fail(job, "cannot read the protocol", protocol_path);
    std::string number;
    protocol_number(number, protocol_path);

    // The script appears only when it is complete; a failure before leaves none.
    platform::text_writer script;
    if (!script.open(script_path, platform::write_mode::replace_on_commit))
        return fail(job, "cannot create the script", script_path);

    if (new_workbook) {
        // Saving the new workbook must meet no existing file.
        platform::remove_file(workbook_path);
    } else if (!platform::copy_file_binary(job.template_path, workbook_path)) {
        platform::text_reader source;
        if (!source.open(job.template_path))
            return fail(job, "cannot read the workbook", job.template_path);
        return fail(job, "cannot create the workbook", workbook_path);
    }
    std::string text =
        "Option Explicit\n"
        "DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook\n"
        "Dim Outputfile\n";
    // A double quote in the folder would end the string literal early.
    text += "Outputfile=\"" + double_quotes(workbook_path) + "\"\n";
    text += "Set objXLApp = WScript.CreateObject (\"Excel.Application\")\n";
    if (new_workbook) {
        text += "Set objXlWorkbook = objXlApp.Workbooks.add\n";
        text += "Set objXlSheet = objXlWorkbook.Sheets(1)\n";
    } else {
        text += "Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)\n";
        text += "Set objXlSheet = objXlWorkbook.Sheets(\"" + double_quotes(job.sheet_name) + "\")\n";
    }
    text += "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook\n";
    script.write(text);

    // Header lines and rows share the sheet row: each header line goes to
    // column 1 of the next row, each measurement to the 13 columns of the next.
    int sheet_row = 0;
    walk_settings settings;
    settings.header_lines = args.header_lines;
    settings.write_unnumbered_rows = args.write_unnumbered_rows;
    settings.separator = decimal_point;
    settings.header_line = [&](long long, std::string_view line) {
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        ++sheet_row;
        script.write("objXlSheet.Cells(" + std::to_string(sheet_row) + ", 1).Value = \"" + double_quotes(line) + "\"\n");
    };
    settings.element_text = [](std::string& element) { element = double_quotes(element); };
    settings.row = [&](const protocol_row& row, const row_texts& texts) {
        sheet_row = write_vbs_cells(script, row, texts, sheet_row);
    };
    // On a failure from here on, the tool's own copy of the template goes too.
    auto undo_copy = [&] {
        if (!new_workbook)
            platform::remove_file(workbook_path);
    };
    walk_protocol(protocol, settings);
    if (protocol.failed()) {
        script.discard();
        undo_copy();
        return fail(job, "cannot read the protocol", protocol_path);
    }
    protocol.close();
    if (new_workbook) {
        script.write(
            "objXlSheet.Cells(1, 1).Select\n"
            "objXlActiveWorkbook.SaveAs(Outputfile)\n"
            "objXlWorkbook.Close\n"
            "objXlApp.Quit\n"
            "WScript.Quit\n");
    } else {
        script.write(
            "objXlActiveWorkbook.Save\n"
            "objXlWorkbook.Close\n"
            "objXlApp.Quit\n"
            "WScript.Quit\n");
    }
    if (!script.commit()) {
        undo_copy();
        return fail(job, "cannot write the script", script_path);
    }

    // The host's output is discarded; its exit status and the workbook it
    // leaves tell whether it wrote the workbook. A host that failed (a sheet
    // the workbook does not have, no spreadsheet program) leaves no copies,
    // and the tool's own copy of the template goes too.
    const int host_status = platform::run_script_host(script_path);
    platform::remove_file(script_path);
    if (host_status != 0 || !platform::file_exists(workbook_path)) {
        undo_copy();
        return fail(job, "the script host did not write the workbook", workbook_path);
    }
    return finish_with_numbered_copies(job.program, args, number, workbook_path, ".xls");
}

}  // namespace tabulix

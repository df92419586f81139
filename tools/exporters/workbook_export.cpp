#include "exporters/workbook_export.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/encoders.h"
#include "export/row_writers.h"
#include "protocol/text.h"
#include "protocol/walk.h"

namespace tabulix::exporters {

namespace {

int fail(const workbook_export& job, const char* what, const std::string& path)
{
    return frontend::fail(job.program, what, path);
}

// The script's first statements: the workbook path, the spreadsheet program,
// the workbook (a new one, or the copy opened) and the sheet to fill.
std::string script_start(const workbook_export& job, const std::string& workbook_path)
{
    std::string text =
        "Option Explicit\n"
        "DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook\n"
        "Dim Outputfile\n";
    // A double quote in the folder would end the string literal early.
    text += "Outputfile=\"" + double_quotes(workbook_path) + "\"\n";
    text += "Set objXLApp = WScript.CreateObject (\"Excel.Application\")\n";
    if (!job.fill_template) {
        text += "Set objXlWorkbook = objXlApp.Workbooks.add\n";
        text += "Set objXlSheet = objXlWorkbook.Sheets(1)\n";
    } else {
        text += "Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)\n";
        text += "Set objXlSheet = objXlWorkbook.Sheets(\"" + double_quotes(job.sheet_name) + "\")\n";
    }
    text += "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook\n";
    return text;
}

// The script's last statements: the workbook saved (as a new file or in
// place) and closed.
const char* script_end(const workbook_export& job)
{
    if (!job.fill_template) {
        return "objXlSheet.Cells(1, 1).Select\n"
               "objXlActiveWorkbook.SaveAs(Outputfile)\n"
               "objXlWorkbook.Close\n"
               "objXlApp.Quit\n"
               "WScript.Quit\n";
    }
    return "objXlActiveWorkbook.Save\n"
           "objXlWorkbook.Close\n"
           "objXlApp.Quit\n"
           "WScript.Quit\n";
}

// The walk that fills the sheet. Header lines and rows share the sheet row
// (`sheet_row`, the last row written): each header line goes to column 1 of
// the next row, each measurement to the 13 columns of the next.
walk_settings sheet_walk(const exporter_walk& walk, platform::text_writer& script, int& sheet_row)
{
    walk_settings settings = walk.settings(decimal_point);
    settings.header_line = [&script, &sheet_row](long long, std::string_view line) {
        ++sheet_row;
        const std::string value = double_quotes(without_line_end(line, lone_line_end::removed));
        script.write("objXlSheet.Cells(" + std::to_string(sheet_row) + ", 1).Value = \"" + value + "\"\n");
    };
    settings.element_text = [](std::string& element) { element = double_quotes(element); };
    settings.row = [&script, &sheet_row](const protocol_row& row, const row_texts& texts) {
        sheet_row = write_vbs_cells(script, row, texts, sheet_row);
    };
    return settings;
}

// The old workbook of a run: set aside under a temporary name of the run
// while the script host makes the new one (from nothing or from the copy of
// the template), so that a run that fails puts it back (or removes what the
// run left where there was none) and a run that succeeds drops it.
class old_workbook {
public:
    explicit old_workbook(const std::string& path) : path_(path) {}
    ~old_workbook() { put_back(); }
    old_workbook(const old_workbook&) = delete;
    old_workbook& operator=(const old_workbook&) = delete;

    // False when an old workbook is there and cannot be moved aside.
    bool set_aside()
    {
        active_ = true;
        if (!platform::file_exists(path_))
            return true;
        std::FILE* place = platform::create_temporary_file(path_, aside_);
        if (!place) {
            active_ = false;
            return false;
        }
        std::fclose(place);
        if (platform::replace_file(path_, aside_))
            return true;
        active_ = false;
        platform::note_file_error(errno);
        forget(true);
        return false;
    }
    // After a failure: the old workbook back in its place, or no copy.
    void put_back()
    {
        if (!active_)
            return;
        active_ = false;
        if (aside_.empty())
            platform::remove_file(path_);
        else if (platform::replace_file(aside_, path_))
            forget(false);
    }
    // After success: the old workbook goes.
    void drop()
    {
        active_ = false;
        if (!aside_.empty())
            forget(true);
    }

private:
    void forget(bool remove)
    {
        if (remove)
            platform::remove_file(aside_);
        platform::forget_temporary_file(aside_);
        aside_.clear();
    }

    std::string path_;
    std::string aside_;
    bool active_ = false;  // set aside: a failure puts it back
};

// The workbook the script works on: none for a new one (saving it must meet
// no existing file), the template copied otherwise; the old workbook is set
// aside in `old` either way. Gives 0 or the exit code of a failure.
int prepare_workbook(const workbook_export& job, const std::string& workbook_path, old_workbook& old)
{
    if (!job.fill_template) {
        if (!old.set_aside())
            return fail(job, "cannot create the workbook", workbook_path);
        return 0;
    }
    platform::text_reader source;
    if (!source.open(job.template_path))
        return fail(job, "cannot read the workbook", job.template_path);
    source.close();
    if (!old.set_aside())
        return fail(job, "cannot create the workbook", workbook_path);
    if (platform::copy_file_binary(job.template_path, workbook_path))
        return 0;
    old.put_back();
    return fail(job, "cannot create the workbook", workbook_path);
}

}  // namespace

int export_to_workbook(const workbook_export& job)
{
    const exporter_arguments& args = job.arguments;
    const std::string workbook_path = args.folder + (job.fill_template ? "qv2excel.xls" : "qv2xls.xls");
    const exporter_output script_output = {
        .program = job.program,
        .file_name = "qv2xls.vbs",
        .create_failure = "cannot create the script",
        .write_failure = "cannot write the script",
    };
    const std::string script_path = args.folder + script_output.file_name;
    // On a failure after the workbook is prepared, what the run left goes
    // and the old workbook comes back.
    old_workbook old(workbook_path);
    auto undo_copy = [&] { old.put_back(); };

    // The script appears only when it is complete; a failure before leaves none.
    platform::text_writer script;
    std::string number;
    const int failed = write_exporter_output(
        args, script_output,
        [&](platform::text_writer& output, const std::string&, const exporter_walk& walk) {
            if (const int not_prepared = prepare_workbook(job, workbook_path, old); not_prepared != 0)
                return not_prepared;
            output.write(script_start(job, workbook_path));
            int sheet_row = 0;
            if (!walk(sheet_walk(walk, output, sheet_row)))
                undo_copy();
            output.write(script_end(job));
            return 0;
        },
        script, number);
    if (failed != 0)
        return failed;
    if (!script.commit()) {
        undo_copy();
        return fail(job, script_output.write_failure, script_path);
    }

    // The host's output is discarded; its exit status and the workbook it
    // leaves tell whether it wrote the workbook. A host that failed (a sheet
    // the workbook does not have, no spreadsheet program) leaves no copies,
    // and the tool's own copy of the template goes too.
    const int host_status = platform::run_script_host(script_path);
    platform::remove_file(script_path);
    if (host_status != 0 || !platform::file_exists(workbook_path)) {
        undo_copy();
        // The suite's own host tells a missing sheet apart: named with the
        // workbook the user gave, not the copy.
        if (job.fill_template && host_status == platform::script_host_missing_sheet)
            return frontend::fail(job.program, "no sheet " + job.sheet_name + " in", job.template_path);
        return fail(job, "the script host did not write the workbook", workbook_path);
    }
    const int finished = finish_with_numbered_copies(job.program, args, number, workbook_path, ".xls");
    if (finished == 0)
        old.drop();
    return finished;
}

}  // namespace tabulix::exporters

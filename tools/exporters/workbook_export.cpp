#include "exporters/workbook_export.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "frontend/frontend.h"
#include "platform/file_names.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "export/row_writers.h"
#include "export/workbook_script.h"
#include "protocol/text.h"
#include "protocol/walk.h"

namespace tabulix::exporters {

namespace {

int fail(const char* what, const std::string& path) { return frontend::fail(what, path); }

// The workbook the script fills: a new one, or the copy of the template
// with the sheet named.
workbook_target script_target(const workbook_export& job, const std::string& workbook_path)
{
    return {.path = workbook_path, .sheet_name = job.fill_template ? job.sheet_name : std::string()};
}

// The walk that fills the sheet. Header lines and rows share the sheet row
// (`sheet_row`, the last row written): each header line goes to column 1 of
// the next row, each measurement to the 13 columns of the next.
walk_settings sheet_walk(const exporter_walk& walk, platform::text_writer& script, int& sheet_row)
{
    walk_settings settings = walk.settings(decimal_point);
    settings.header_line = [&script, &sheet_row](long long, std::string_view line) {
        std::string cell;
        append_text_cell(cell, ++sheet_row, 1, without_line_end(line, lone_line_end::removed));
        script.write(cell);
    };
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
            return fail("cannot create the workbook", workbook_path);
        return 0;
    }
    platform::text_reader source;
    if (!source.open(job.template_path))
        return fail("cannot read the workbook", job.template_path);
    source.close();
    if (!old.set_aside())
        return fail("cannot create the workbook", workbook_path);
    if (platform::copy_file_binary(job.template_path, workbook_path))
        return 0;
    old.put_back();
    return fail("cannot create the workbook", workbook_path);
}

}  // namespace

int export_to_workbook(const workbook_export& job)
{
    const exporter_arguments& args = job.arguments;
    const std::string workbook_path =
        args.folder + (job.fill_template ? file_names::filled_workbook : file_names::new_workbook);
    const exporter_output script_output = {
        .file_name = file_names::workbook_script,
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
            const workbook_target target = script_target(job, workbook_path);
            output.write(workbook_script_start(target));
            int sheet_row = 0;
            if (!walk(sheet_walk(walk, output, sheet_row)))
                undo_copy();
            output.write(workbook_script_end(target));
            return 0;
        },
        script, number);
    if (failed != 0)
        return failed;
    if (!script.commit()) {
        undo_copy();
        return fail(script_output.write_failure, script_path);
    }

    // A host that failed (a sheet the workbook does not have, no spreadsheet
    // program) leaves no copies, and the tool's own copy of the template
    // goes too.
    const host_result host = run_workbook_script(script_path, workbook_path);
    if (host != host_result::written) {
        undo_copy();
        // The suite's own host tells a missing sheet apart: named with the
        // workbook the user gave, not the copy.
        if (job.fill_template && host == host_result::missing_sheet)
            return frontend::fail("no sheet " + job.sheet_name + " in", job.template_path);
        return fail("the script host did not write the workbook", workbook_path);
    }
    const int finished = finish_with_numbered_copies(args, number, workbook_path, ".xls");
    if (finished == 0)
        old.drop();
    return finished;
}

}  // namespace tabulix::exporters

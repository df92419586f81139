/*
 * Carries out one run: it checks the folder, reads the settings, gathers the protocols, computes a
 * summary per characteristic and writes the outputs asked for. Failures collect in the run_result,
 * which main prints and turns into the exit status. Some end the run at once, while an unreadable
 * protocol is only noted and the run goes on with the rest. The table, the pages and the SPC files
 * wait in one output set, and its commit is the last step, so an earlier return puts none of them
 * in place.
 */
#include "tallybook/tally.h"

#include <cstdio>
#include <ctime>

#include "export/workbook_script.h"
#include "platform/file_names.h"
#include "tallybook/gather.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "tallybook/reports.h"
#include "tallybook/spc_outputs.h"
#include "export/statistics.h"
#include "tallybook/tally_settings.h"

namespace tabulix::tallybook {

namespace {

// The local time to the minute, 16 characters for a four-digit year. The text starts empty and
// stays so when the local time cannot be had.
std::string today()
{
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

// The workbook through the script host, as the workbook exporters make
// theirs: the host's exit status and the workbook it leaves tell whether it
// wrote the workbook.
platform::outcome make_workbook(const std::string& folder, const tally& t, const std::vector<summary>& summaries,
                                const tally_settings& settings)
{
    // An empty outcome means success; otherwise it holds the failure to report.
    const std::string script_path = folder + file_names::tallybook_script;
    const std::string workbook_path = folder + file_names::tallybook_workbook;
    if (!write_workbook_script(script_path, workbook_path, t, summaries, settings.row_header != 0))
        return platform::file_failure("cannot write", script_path);
    // Saving the new workbook must meet no existing file.
    platform::remove_file(workbook_path);
    if (run_workbook_script(script_path, workbook_path) != host_result::written) {
        // Removes whatever the host may have left, so that a partial workbook is not taken for a
        // finished one. The workbook of an earlier run is already gone by now.
        platform::remove_file(workbook_path);
        return platform::file_failure("cannot write", workbook_path);
    }
    return {};
}

}  // namespace

run_result run(const options& what)
{
    run_result result;
    // A failure that ends the run.
    auto fail = [&result](const char* failed, const std::string& file) {
        // Returns a copy of the result with the failures noted so far, so callers must return it,
        // and anything else to be reported, such as show_usage, has to be set before the call.
        result.failures.push_back(platform::file_failure(failed, file));
        return result;
    };
    switch (what.what) {
    case options::action::wrong: result.show_usage = true; return fail("unknown argument", what.wrong);
    case options::action::run: break;
    }
    const std::string& folder = what.folder;
    // Only for messages and page texts; paths are built from folder, which may be empty.
    const std::string shown = folder.empty() ? std::string(".") + platform::path_separator : folder;
    if (!platform::is_folder(folder.empty() ? "." : folder))
        return fail("cannot read the folder", shown);

    // Read before the listing, because the settings decide which files count as protocols.
    const tally_settings settings = read_tally_settings(folder);
    if (settings.read_failed)
        return fail("cannot read the settings file", settings.path);
    std::vector<std::string> names;
    if (!list_protocol_files(folder, settings.files, names))
        return fail("cannot read the folder", shown);
    // The header labels are needed for the SPC files alone, so without those a label file that
    // cannot be read does not stop the run.
    const bool spc = what.dfq || what.qif;
    header_labels labels;
    if (spc) {
        labels = read_header_labels(folder);
        if (labels.read_failed)
            return fail("cannot read the settings file", labels.path);
    }
    // A null pointer tells the gathering that no header labels are wanted.
    const tally t = gather_protocols(folder, names, settings, what.alternate, spc ? &labels : nullptr);
    // Files skipped for other reasons are no failure. With one unreadable file among ten
    // protocols, the outputs are made from the other nine and the exit status is still 1.
    for (const skipped_file& s : t.skipped)
        if (s.reason == skip_reason::unreadable)
            result.failures.push_back(platform::file_failure("cannot read the protocol", folder + s.name));
    // Tested after the loop, so that the unreadable files are reported along with this failure.
    if (t.protocols.empty())
        return fail("no protocol in the folder", shown);

    // Filled in the order of t.characteristics, since the writers pair the two by index.
    std::vector<summary> summaries;
    summaries.reserve(t.characteristics.size());
    for (const characteristic& c : t.characteristics)
        summaries.push_back(summarize(c.values, c.limits()));

    // The table and the pages are put in place together, after the workbook.
    platform::output_set outputs;
    const std::string csv_path = folder + file_names::tallybook_table;
    if (!write_csv(csv_path, t, summaries, settings.row_header != 0, outputs))
        return fail("cannot write", csv_path);
    const std::string report_path = folder + file_names::tallybook_report;
    if (!write_html_report(report_path, shown, today(), t, summaries, outputs))
        return fail("cannot write", report_path);
    if (what.values) {
        const std::string values_path = folder + file_names::tallybook_values_page;
        if (!write_values_page(values_path, shown, t, outputs))
            return fail("cannot write", values_path);
    }
    if (spc) {
        spc_document document = tally_document(t);
        const std::string dfq_path = folder + file_names::tallybook_aqdef;
        if (what.dfq && !write_aqdef_file(dfq_path, document, outputs))
            return fail("cannot write", dfq_path);
        // Only the QIF file waits for the identifier, so the second reading of all protocols is
        // spared when just the AQDEF file is wanted.
        if (what.qif) {
            std::string failed_path;
            if (!set_tally_qpid(document, folder, t, failed_path))
                return fail("cannot read the protocol", failed_path);
            const std::string qif_path = folder + file_names::tallybook_qif;
            if (!write_qif_file(qif_path, document, outputs))
                return fail("cannot write", qif_path);
        }
    }
    if (what.workbook) {
        // A set outcome is a failure, already complete with its path, so it is added directly
        // instead of through fail.
        if (platform::outcome failed = make_workbook(folder, t, summaries, settings)) {
            result.failures.push_back(std::move(*failed));
            return result;
        }
    }
    // On failure, commit names the file it could not place.
    if (std::string unplaced; !outputs.commit(unplaced))
        return fail("cannot put in place", unplaced);
    // May still hold the unreadable protocols noted above, even though every output was written.
    return result;
}

}  // namespace tabulix::tallybook

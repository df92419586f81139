#include "tallybook/tally.h"

#include <cstdio>
#include <ctime>

#include "frontend/frontend.h"
#include "tallybook/gather.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "tallybook/reports.h"
#include "tallybook/spc_outputs.h"
#include "tallybook/statistics.h"
#include "tallybook/tally_settings.h"

namespace tabulix::tallybook {

namespace {

int fail(const char* what, const std::string& path) { return frontend::fail("tallybook", what, path); }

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
bool make_workbook(const std::string& folder, const tally& t, const std::vector<summary>& summaries,
                   const tally_settings& settings, std::string& failed_path)
{
    const std::string script_path = folder + "tallybook.vbs";
    const std::string workbook_path = folder + "tallybook.xls";
    if (!write_workbook_script(script_path, workbook_path, t, summaries, settings.row_header != 0)) {
        failed_path = script_path;
        return false;
    }
    // Saving the new workbook must meet no existing file.
    platform::remove_file(workbook_path);
    const int host_status = platform::run_script_host(script_path);
    platform::remove_file(script_path);
    if (host_status != 0 || !platform::file_exists(workbook_path)) {
        platform::remove_file(workbook_path);
        failed_path = workbook_path;
        return false;
    }
    return true;
}

}  // namespace

int run(const options& what)
{
    switch (what.what) {
    case options::action::wrong:
        frontend::fail("tallybook", "unknown argument", what.wrong);
        frontend::print_usage(usage_text(), stderr);
        return 1;
    case options::action::run: break;
    }
    const std::string& folder = what.folder;
    const std::string shown = folder.empty() ? std::string(".") + platform::path_separator : folder;
    if (!platform::is_folder(folder.empty() ? "." : folder))
        return fail("cannot read the folder", shown);

    const tally_settings settings = read_tally_settings(folder);
    if (settings.read_failed)
        return fail("cannot read the settings file", settings.path);
    std::vector<std::string> names;
    if (!list_protocol_files(folder, settings.files, names))
        return fail("cannot read the folder", shown);
    const bool spc = what.dfq || what.qif;
    header_labels labels;
    if (spc) {
        labels = read_header_labels(folder);
        if (labels.read_failed)
            return fail("cannot read the settings file", labels.path);
    }
    const tally t = gather_protocols(folder, names, settings, what.alternate, spc ? &labels : nullptr);
    for (const skipped_file& s : t.skipped)
        if (s.reason == "cannot be read")
            fail("cannot read the protocol", folder + s.name);
    if (t.protocols.empty())
        return fail("no protocol in the folder", shown);

    std::vector<summary> summaries;
    summaries.reserve(t.characteristics.size());
    for (const characteristic& c : t.characteristics)
        summaries.push_back(summarize(c.values, c.limits()));

    // The table and the pages are put in place together, after the workbook.
    platform::output_set outputs;
    const std::string csv_path = folder + "tallybook.csv";
    if (!write_csv(csv_path, t, summaries, settings.row_header != 0, outputs))
        return fail("cannot write", csv_path);
    const std::string report_path = folder + "tallybook.htm";
    if (!write_html_report(report_path, shown, today(), t, summaries, outputs))
        return fail("cannot write", report_path);
    if (what.values) {
        const std::string values_path = folder + "tallybook_values.htm";
        if (!write_values_page(values_path, shown, t, outputs))
            return fail("cannot write", values_path);
    }
    if (spc) {
        spc_document document = tally_document(t);
        const std::string dfq_path = folder + "tallybook.dfq";
        if (what.dfq && !write_aqdef_file(dfq_path, document, outputs))
            return fail("cannot write", dfq_path);
        if (what.qif) {
            std::string failed_path;
            if (!set_tally_qpid(document, folder, t, failed_path))
                return fail("cannot read the protocol", failed_path);
            const std::string qif_path = folder + "tallybook.qif";
            if (!write_qif_file(qif_path, document, outputs))
                return fail("cannot write", qif_path);
        }
    }
    if (what.workbook) {
        std::string failed_path;
        if (!make_workbook(folder, t, summaries, settings, failed_path))
            return fail("cannot write", failed_path);
    }
    if (std::string failed_path; !outputs.commit(failed_path))
        return fail("cannot put in place", failed_path);
    return t.read_failed ? 1 : 0;
}

}  // namespace tabulix::tallybook

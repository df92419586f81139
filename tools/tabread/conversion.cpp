/*
 * Converts one protocol into an HTML table. convert_protocol gathers the number, the settings and
 * the input, and opens the output only once all of these are usable. convert_lines then classifies
 * each line and passes it to the handlers, which append HTML to run.output; flush moves that text
 * to the file in blocks. The tabread_run object carries the settings, line history, counters and
 * current record from line to line. The file is committed only after a complete pass and discarded
 * when reading fails.
 */
#include "tabread/conversion.h"

#include <memory>
#include <utility>

#include "platform/file_names.h"
#include "platform/textfile.h"
#include "tabread/printout.h"
#include "protocol/classify.h"
#include "protocol/text.h"
#include "protocol/walk.h"
#include "tabread/quartis_rows.h"
#include "tabread/recognition.h"
#include "tabread/record.h"
#include "tabread/run_state.h"
#include "tabread/settings.h"

namespace tabulix::tabread {

namespace {

constexpr const char* output_name = file_names::tabread_table;

// The HTML produced is passed on to the file in blocks of about this size.
constexpr std::size_t output_block = 1 << 16;

// Passes the HTML produced so far on to the file.
void flush(table_output& out, platform::text_writer& file)
{
    if (!out.html.empty()) {
        file.write(out.html);
        out.html.clear();
    }
}

// The loop over the protocol's lines. False when reading failed.
bool convert_lines(tabread_run& run, platform::text_reader& input, platform::text_writer& file, int header_lines)
{
    line_history& history = run.history;
    // Starts as a blank, so the first round of the loop puts a blank line into the history as the
    // line before the protocol.
    std::string current = " ";
    long long line_counter = 0;
    bool header_written = false;
    auto write_header_once = [&] {
        write_header_row(run.output, run.settings);
        header_written = true;
    };

    for (;;) {
        // Afterwards previous holds the line just handled, and current has the oldest buffer,
        // which read_line refills. The swaps must run from the oldest to the newest: in reverse
        // order the line just handled would travel straight on to third_previous.
        std::swap(history.third_previous, history.second_previous);
        std::swap(history.second_previous, history.previous);
        std::swap(history.previous, current);
        if (!input.read_line(current, tabread_line_chars))
            break;
        // Remembered before the line becomes a single blank, because the row header below still
        // has to tell an empty line from a filled one.
        const bool was_empty = current.empty();
        if (was_empty)
            current.assign(1, ' ');
        const int kind = classify_tabread_line(current, run.settings, run.recognition);
        if (run.settings.table.row_header == 1 && !header_written &&
            ((line_counter == 0 && header_lines == 0) || !was_empty))
            write_header_once();
        ++line_counter;

        switch (kind) {
        case kind_other:
            // An unrecognised line ends both runs, so the next range line describes element 1
            // again.
            run.recognition.measurement_run = 0;
            run.printout.range_run = 0;
            if (line_counter <= header_lines) {
                write_paragraph(run.output, current);
                // Reached without a row header only when all lines so far were empty: with
                // header_lines 2 and two empty lines, it follows the second paragraph.
                if (line_counter == header_lines && run.settings.table.row_header == 1 && !header_written)
                    write_header_once();
            } else {
                match_search_table(run.settings.table.search, current);
            }
            break;
        case kind_range: handle_range_line(run, current); break;
        case kind_element: handle_element_line(run, current); break;
        case kind_measurement: handle_measurement_line(run, current); break;
        case kind_quartis_row: handle_quartis_row(run); break;
        default: break;
        }
        if (run.output.html.size() >= output_block)
            flush(run.output, file);
    }
    flush(run.output, file);
    // The loop ends the same way at the end of the input and on a read error; only this tells them
    // apart.
    return !input.failed();
}

}  // namespace

number_search tabread_protocol_number(std::string& dest, const std::string& path)
{
    number_scan scan;
    scan.first_chars = tabread_line_chars;
    scan.second_chars = tabread_line_chars + 1;
    scan.is_measurement = is_tabread_measurement_line;
    return protocol_number(dest, path, scan);
}

tabread_result convert_protocol(const tabread_arguments& arguments)
{
    tabread_result result;
    // The run state is large (the field table, the column table): keep it off the stack.
    auto run = std::make_unique<tabread_run>();
    run->output.record.pathstring = arguments.input_folder;
    run->output.record.inputfile = arguments.input_file;
    run->all_rows = text_to_int(arguments.all_rows);
    const int header_lines = text_to_int(arguments.header_lines);
    const std::string input_path = arguments.input_folder + arguments.input_file;
    const std::string output_path = arguments.input_folder + output_name;

    // Scanned before any check, so that a failing run can still give the number. The outcome is
    // examined only after the open below, so a file that cannot be opened is reported as that.
    const bool number_read = tabread_protocol_number(result.number, input_path) != number_search::unreadable;

    platform::text_reader settings_file;
    const std::string settings_path =
        open_tabread_settings(settings_file, arguments.settings_file, arguments.input_folder);
    const bool settings_found = !settings_path.empty();

    platform::text_reader input;
    // Without a protocol file name there is nothing to convert and nothing to
    // report: a call with too few arguments ends quietly.
    if (arguments.input_file.empty())
        return result;
    if (!input.open(input_path)) {
        result.failure = platform::file_failure("cannot open the protocol", input_path);
        return result;
    }
    if (!number_read) {
        result.failure = platform::file_failure("cannot read the protocol", input_path);
        return result;
    }
    // Only a settings file named in the arguments has to exist; without one, the run goes on even
    // when none was found.
    if (!arguments.settings_file.empty() && !settings_found) {
        result.failure = platform::file_failure("cannot open the settings file", arguments.settings_file);
        return result;
    }
    read_tabread_settings(run->settings, settings_file);
    if (settings_file.failed()) {
        result.failure = platform::file_failure("cannot read the settings file", settings_path);
        return result;
    }

    platform::text_writer file;
    // Opened after every check of the input and settings, so those failures never touch the
    // output.
    if (!file.open(output_path)) {
        result.failure = platform::file_failure("cannot create", output_path);
        return result;
    }
    file.write("<table>\n");
    if (!convert_lines(*run, input, file, header_lines)) {
        file.discard();
        result.failure = platform::file_failure("cannot read the protocol", input_path);
        return result;
    }
    file.write("</table>\n");
    if (!file.commit()) {
        result.failure = platform::file_failure("cannot write", output_path);
        return result;
    }
    // A job number from a Quartis export replaces the scanned number. It can be asked for only
    // now, since the fields are filled during the conversion.
    if (auto job = quartis_job_number(*run))
        result.number = std::move(*job);
    return result;
}

}  // namespace tabulix::tabread

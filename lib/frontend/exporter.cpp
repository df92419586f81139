/*
 * Runs an export from protocol to finished output and leaves copies of both files named by the
 * protocol number. run_exporter owns the writer and the number, which write_exporter_output fills
 * while the caller's write_document produces the content through an exporter_walk. The output is
 * still uncommitted when that stage returns, and only a result of 0 leads on to the commit and the
 * copies. finish_with_numbered_copies is the shorter way for an output that already stands under
 * its path.
 */
#include "frontend/exporter.h"

#include <cstdio>

#include "frontend/frontend.h"
#include "platform/textfile.h"
#include "protocol/text.h"

namespace tabulix {

exporter_arguments read_exporter_arguments(const std::vector<std::string>& arguments)
{
    exporter_arguments result;
    const std::size_t count = arguments.size();
    // The count is checked before any argument is used, so a lone folder is ignored and the
    // default folder stays.
    if (count < 2 || count > 4)
        return result;
    result.folder = arguments[0];
    result.protocol_file = arguments[1];
    // With three arguments, the third being "5", header_lines becomes 5 and write_unnumbered_rows
    // keeps its default of 0.
    if (count >= 3)
        result.header_lines = text_to_int(arguments[2]);
    if (count == 4)
        result.write_unnumbered_rows = text_to_int(arguments[3]);
    return result;
}

namespace {

// Both copies have been tried before this runs. The protocol copy is checked first, so when both
// failed only that one is reported. An empty number does not change the exit code.
int report_numbered_copies(const char* program, const exporter_arguments& arguments, const std::string& number,
                           bool protocol_copied, const std::string& protocol_copy, bool output_copied,
                           const std::string& output_copy)
{
    // The number goes out as it stands, with no line end added.
    std::fputs(number.c_str(), stdout);
    if (number.empty())
        frontend::report_missing_number(program, arguments.folder + arguments.protocol_file);
    if (!protocol_copied)
        return frontend::fail(program, "cannot write the copy", protocol_copy);
    if (!output_copied)
        return frontend::fail(program, "cannot write the copy", output_copy);
    return 0;
}

}  // namespace

int finish_with_numbered_copies(const char* program, const exporter_arguments& arguments, const std::string& number,
                                const std::string& output_path, const char* extension)
{
    // Names are plain joins, so the extension brings its own dot: folder "d/", number "12" and
    // ".csv" give "d/12.txt" and "d/12.csv".
    const std::string protocol_copy = arguments.folder + number + ".txt";
    const std::string output_copy = arguments.folder + number + extension;
    const bool protocol_copied = platform::copy_file_binary(arguments.folder + arguments.protocol_file, protocol_copy);
    // A missing output counts as copied, which keeps it from being reported as a failure.
    const bool output_copied =
        !platform::file_exists(output_path) || platform::copy_file_binary(output_path, output_copy);
    return report_numbered_copies(program, arguments, number, protocol_copied, protocol_copy, output_copied,
                                  output_copy);
}

int commit_with_numbered_copies(const char* program, const exporter_arguments& arguments, const std::string& number,
                                platform::text_writer& output, const std::string& output_path, const char* extension,
                                const char* write_failure)
{
    const std::string protocol_copy = arguments.folder + number + ".txt";
    const std::string output_copy = arguments.folder + number + extension;
    bool output_copied = false;
    // The commit comes before the protocol copy, so a failed commit returns with no protocol copy
    // made. The copy's own result comes back separately in output_copied.
    if (!output.commit_with_copy(output_copy, output_copied))
        return frontend::fail(program, write_failure, output_path);
    const bool protocol_copied = platform::copy_file_binary(arguments.folder + arguments.protocol_file, protocol_copy);
    return report_numbered_copies(program, arguments, number, protocol_copied, protocol_copy, output_copied,
                                  output_copy);
}

walk_settings exporter_walk::settings(char separator) const
{
    walk_settings settings;
    settings.header_lines = arguments_.header_lines;
    settings.write_unnumbered_rows = arguments_.write_unnumbered_rows;
    settings.separator = separator;
    return settings;
}

// The walk's result is read from the reader's error state afterwards, so false means that reading
// the protocol failed.
bool exporter_walk::operator()(const walk_settings& settings) const
{
    walk_protocol(protocol_, settings);
    return !protocol_.failed();
}

int write_exporter_output(const exporter_arguments& arguments, const exporter_output& what,
                          const document_writer& write_document, platform::text_writer& output, std::string& number)
{
    const std::string protocol_path = arguments.folder + arguments.protocol_file;
    const std::string output_path = arguments.folder + what.file_name;

    platform::text_reader protocol;
    if (!protocol.open(protocol_path))
        return frontend::fail(what.program, "cannot read the protocol", protocol_path);
    // The number must be known before write_document runs, because it is passed in.
    protocol_number(number, protocol_path);

    if (!output.open(output_path, platform::write_mode::replace_on_commit))
        return frontend::fail(what.program, what.create_failure, output_path);
    // A nonzero result is passed on unchanged and nothing is printed for it here.
    if (const int failed = write_document(output, number, exporter_walk(protocol, arguments)); failed != 0) {
        output.discard();
        return failed;
    }
    // Checked again here because write_document may return 0 although its walk gave false; a
    // partly read protocol must not become an output.
    if (protocol.failed()) {
        output.discard();
        return frontend::fail(what.program, "cannot read the protocol", protocol_path);
    }
    protocol.close();
    return 0;
}

int run_exporter(const exporter_arguments& arguments, const exporter_output& what,
                 const document_writer& write_document)
{
    platform::text_writer output;
    std::string number;
    if (const int failed = write_exporter_output(arguments, what, write_document, output, number); failed != 0)
        return failed;
    return commit_with_numbered_copies(what.program, arguments, number, output, arguments.folder + what.file_name,
                                       what.extension, what.write_failure);
}

}  // namespace tabulix

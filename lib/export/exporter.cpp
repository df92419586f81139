/*
 * Runs an export as one transaction: the output and the numbered copies are prepared as temporary
 * files and put in place together at the end. run_exporter first has write_exporter_output read
 * the protocol and let the caller's document_writer fill the output, then passes both on to
 * commit_with_numbered_copies. The steps hand back an exit code, where 0 means success and
 * anything else stops the run before the commit.
 */
#include "export/exporter.h"

#include <cstdio>

#include "frontend/frontend.h"
#include "platform/textfile.h"
#include "protocol/text.h"

namespace tabulix {

// A count outside 2 to 4 gives the default result, with folder and protocol_file not filled in.
// The folder is later joined to file names as it stands, so it must end in a separator.
exporter_arguments read_exporter_arguments(const std::vector<std::string>& arguments)
{
    exporter_arguments result;
    const std::size_t count = arguments.size();
    if (count < 2 || count > 4)
        return result;
    result.folder = arguments[0];
    result.protocol_file = arguments[1];
    if (count >= 3)
        result.header_lines = text_to_int(arguments[2]);
    if (count == 4)
        result.write_unnumbered_rows = text_to_int(arguments[3]);
    return result;
}

namespace {

// Copies the protocol to <folder><number>.txt and `written` (what this run
// wrote for output_path) to <folder><number><extension>, each into a
// temporary file of `outputs`, then puts every output of the run in place
// and prints the number (and says so on standard error when the protocol
// has none). A copy that cannot be made leaves every old file as
// it was. Gives the exit code.
int commit_numbered_copies(const exporter_arguments& arguments, const std::string& number,
                           platform::output_set& outputs, const std::string& written, const char* extension)
{
    // Without a number the copies are named by the bare extension, such as ".txt" in the folder.
    const std::string protocol_copy = arguments.folder + number + ".txt";
    const std::string output_copy = arguments.folder + number + extension;
    if (!outputs.add_copy(arguments.folder + arguments.protocol_file, protocol_copy))
        return frontend::fail("cannot write the copy", protocol_copy);
    // An empty `written` means there is no output to copy; the protocol is still copied.
    if (!written.empty() && !outputs.add_copy(written, output_copy))
        return frontend::fail("cannot write the copy", output_copy);
    std::string failed_target;
    const bool committed = outputs.commit(failed_target);
    // The number is printed before the commit result is checked, so standard output carries it
    // even when the commit failed.
    std::fputs(number.c_str(), stdout);
    if (number.empty())
        frontend::report_missing_number(arguments.folder + arguments.protocol_file);
    if (!committed)
        return frontend::fail("cannot put in place", failed_target);
    return 0;
}

}  // namespace

// For an output that already stands at its final path: only the copies go through the output set,
// and a missing output file is passed on as an empty path.
int finish_with_numbered_copies(const exporter_arguments& arguments, const std::string& number,
                                const std::string& output_path, const char* extension)
{
    platform::output_set outputs;
    return commit_numbered_copies(arguments, number, outputs,
                                  platform::file_exists(output_path) ? output_path : std::string(), extension);
}

int commit_with_numbered_copies(const exporter_arguments& arguments, const std::string& number,
                                platform::text_writer& output, const std::string& output_path, const char* extension,
                                const char* write_failure)
{
    platform::output_set outputs;
    if (!output.finish(outputs))
        return frontend::fail(write_failure, output_path);
    // The copy is taken from written_path because output_path is not replaced until the commit;
    // copying from there would pick up an earlier run's file.
    return commit_numbered_copies(arguments, number, outputs, outputs.written_path(output_path), extension);
}

walk_settings exporter_walk::settings(char separator) const
{
    walk_settings settings;
    settings.header_lines = arguments_.header_lines;
    settings.write_unnumbered_rows = arguments_.write_unnumbered_rows;
    settings.separator = separator;
    return settings;
}

// False tells the document writer that reading the protocol failed, so what the walk delivered may
// be incomplete.
bool exporter_walk::operator()(const walk_settings& settings) const
{
    walk_protocol(protocol_, settings);
    return !protocol_.failed();
}

// On 0 the output is written but not yet in place, and `number` is filled in; the caller still has
// to finish and commit. On failure the old output file is left as it was.
int write_exporter_output(const exporter_arguments& arguments, const exporter_output& what,
                          const document_writer& write_document, platform::text_writer& output, std::string& number)
{
    const std::string protocol_path = arguments.folder + arguments.protocol_file;
    const std::string output_path = arguments.folder + what.file_name;

    platform::text_reader protocol;
    if (!protocol.open(protocol_path))
        return frontend::fail("cannot read the protocol", protocol_path);
    // Only an unreadable protocol stops here; one without a number goes on with that result. The
    // search comes before the writing because the document writer receives the number.
    if (protocol_number(number, protocol_path) == number_search::unreadable)
        return frontend::fail("cannot read the protocol", protocol_path);

    if (!output.open(output_path, platform::write_mode::replace_on_commit))
        return frontend::fail(what.create_failure, output_path);
    if (const int failed = write_document(output, number, exporter_walk(protocol, arguments)); failed != 0) {
        output.discard();
        return failed;
    }
    // The document writer may return 0 although its walk met a read error. Asking the reader once
    // more keeps a cut-off document from being committed.
    if (protocol.failed()) {
        output.discard();
        return frontend::fail("cannot read the protocol", protocol_path);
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
    return commit_with_numbered_copies(arguments, number, output, arguments.folder + what.file_name, what.extension,
                                       what.write_failure);
}

}  // namespace tabulix

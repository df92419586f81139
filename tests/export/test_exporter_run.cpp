// The run the exporters share, with a small document writer of the test's
// own: the document written around the walk with the command line's settings,
// committed with its numbered copies; a failure leaves the folder as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "export/exporter.h"
#include "protocol/text.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::crlf;
using test::read_file;
using test::temp_folder;
using test::write_file;

using names = std::vector<std::string>;

// Columns:         1         2         3         4         5         6         7         8         9        10 11
//         1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012
const std::string protocol_text = crlf(
    "Kopf\n"
    "\n"
    "   5 Kreis                                                                  Abcd 1\n"
    "   1 X        25.000                  0.050           -0.050         25.012           0.012                0.000\n");

// The file name is the one name the document has in the folder before numbering; the extension is
// joined to the protocol number for the copy, so number 0001 gives 0001.out beside out.txt.
const exporter_output test_output = {
    .file_name = "out.txt",
    .extension = ".out",
    .create_failure = "cannot create the output",
    .write_failure = "cannot write the output",
};

// Writes "start NUMBER", each header line as "COUNTER[LINE]", each row as
// "ELEMENT TEXT VALUE", then "end"; gives `result`.
document_writer test_writer(int& calls, int result)
{
    // The counter is held by reference and must outlive the writer, while the result is copied in.
    // The caller reads the counter after the run to learn whether the writer was reached.
    return [&calls, result](platform::text_writer& out, const std::string& number, const exporter_walk& walk) {
        ++calls;
        out.write("start " + number + "\n");
        // Starting from the walk's own settings keeps the header line count of the command line;
        // only the two callbacks are replaced below.
        walk_settings settings = walk.settings(decimal_point);
        settings.header_line = [&out](long long counter, std::string_view line) {
            out.write(std::to_string(counter) + "[" + std::string(without_line_end(line, lone_line_end::removed)) +
                      "]\n");
        };
        settings.row = [&out](const protocol_row& row, const row_texts& texts) {
            out.write(row.mass_named + " " + texts.value + "\n");
        };
        // The callbacks must be in place before this call, which runs them between the start and
        // end lines. They hold the output by reference, which is valid here because the walk
        // finishes before the writer returns.
        walk(settings);
        out.write("end\n");
        // A failing result comes only after the whole document is written, so that case shows a
        // finished text being thrown away too.
        return result;
    };
}

TEST(ExporterRun, DocumentAroundTheWalkWithItsNumberedCopies)
{
    const struct {
        int header_lines;
        std::string document;
    } cases[] = {
        {0, "start 0001\nAbcd 1 25.012\nend\n"},
        {1, "start 0001\n1[Kopf]\nAbcd 1 25.012\nend\n"},
        {21, "start 0001\n1[Kopf]\n2[]\nAbcd 1 25.012\nend\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header_lines);
        temp_folder folder;
        write_file(folder / "p.txt", protocol_text);
        exporter_arguments arguments;
        arguments.folder = folder.path();
        arguments.protocol_file = "p.txt";
        arguments.header_lines = c.header_lines;
        int calls = 0;
        EXPECT_EQ(run_exporter(arguments, test_output, test_writer(calls, 0)), 0);
        EXPECT_EQ(calls, 1);
        // The exact list also proves that no temporary file stays behind.
        EXPECT_EQ(folder.files(), (names{"0001.out", "0001.txt", "out.txt", "p.txt"}));
        // The writer emits bare line feeds and the file holds CRLF, so the expected text is
        // converted before comparing.
        EXPECT_EQ(read_file(folder / "out.txt"), crlf(c.document));
        EXPECT_EQ(read_file(folder / "0001.out"), crlf(c.document));
        EXPECT_EQ(read_file(folder / "0001.txt"), protocol_text);
    }
}

TEST(ExporterRun, FailuresLeaveTheFolderAsItWas)
{
    // Exit code 1 stands for failures of the run itself, found before the writer is called, hence
    // zero calls. The writer's own 3 is passed on unchanged.
    const struct {
        const char* name;
        bool protocol;         // p.txt written
        bool output_a_folder;  // a folder where out.txt goes
        int writer_result;
        int exit_code;
        int writer_calls;
    } cases[] = {
        {"missing protocol", false, false, 0, 1, 0},
        {"output cannot be created", true, true, 0, 1, 0},
        {"the document writer's own failure", true, false, 3, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        if (c.protocol)
            write_file(folder / "p.txt", protocol_text);
        if (c.output_a_folder)
            std::filesystem::create_directory(folder / "out.txt");
        // Taken after the setup, so that the protocol written above does not count as a change.
        const names before = folder.files();
        exporter_arguments arguments;
        arguments.folder = folder.path();
        arguments.protocol_file = "p.txt";
        int calls = 0;
        EXPECT_EQ(run_exporter(arguments, test_output, test_writer(calls, c.writer_result)), c.exit_code);
        EXPECT_EQ(calls, c.writer_calls);
        EXPECT_EQ(folder.files(), before);
    }
}

}  // namespace
}  // namespace tabulix

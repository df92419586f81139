// UTF-8 at the edges: protocols saved by a UTF-8 editor give the outputs of
// their Windows-1252 originals, and (on Linux) UTF-8 folder and file names
// shown in XML and HTML read back as they are on disk.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/charset.h"
#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

std::string as_utf8(const std::string& windows_1252)
{
    std::string out;
    platform::append_windows_1252_as_utf8(out, windows_1252);
    return out;
}

struct example_run {
    const char* name;
    const char* tool;
    const char* input;
    std::vector<std::string> more_arguments;  // after FOLDER INPUT; "INI" is the settings file
    std::vector<std::string> outputs;         // "#" stands for the protocol number
};

class Utf8Protocol : public ::testing::TestWithParam<example_run> {};

// The example is run twice in one folder: as it is (Windows-1252) and as
// UTF-8 (its settings file too). Every output is byte-identical; the copy of
// the protocol stays a byte copy of what was given.
TEST_P(Utf8Protocol, GivesTheOutputsOfTheWindows1252Original)
{
    const example_run& c = GetParam();
    temp_folder folder;
    const std::string original = read_file(TABULIX_EXAMPLES_DIR + std::string(c.input));
    const std::string settings = read_file(TABULIX_EXAMPLES_DIR "tabulix.ini");
    ASSERT_NE(as_utf8(original), original) << "the example holds no character to convert";
    std::vector<std::string> arguments = {folder.path(), c.input};
    for (const std::string& a : c.more_arguments)
        arguments.push_back(a == "INI" ? folder / "tabulix.ini" : a);

    std::vector<std::string> expected;
    std::string number;
    for (const std::string& text : {original, as_utf8(original)}) {
        const bool utf8 = text != original;
        write_file(folder / c.input, text);
        write_file(folder / "tabulix.ini", utf8 ? as_utf8(settings) : settings);
        const auto run = run_tool(c.tool, arguments);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (utf8) {
            EXPECT_EQ(run.out, number);
        }
        number = run.out;
        for (std::size_t k = 0; k < c.outputs.size(); ++k) {
            std::string name = c.outputs[k];
            if (name[0] == '#')
                name = number + name.substr(1);
            const std::string bytes = read_file(folder / name);
            EXPECT_FALSE(bytes.empty()) << name;
            if (utf8)
                EXPECT_EQ(bytes, expected[k]) << name;
            else
                expected.push_back(bytes);
        }
        if (std::string(c.tool) != "tabread") {
            EXPECT_EQ(read_file(folder / (number + ".txt")), text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Utf8Protocol,
    ::testing::Values(
        example_run{"tabcsv", "tabcsv", "protocol.txt", {"21", "0"}, {"tabcsv.csv", "#.csv"}},
        example_run{"tabxml", "tabxml", "protocol.txt", {"21", "0"}, {"tabxml.xml", "#.xml"}},
        example_run{"tabread_printout", "tabread", "quartis_printout.txt", {"0", "0", "INI"}, {"tabread.htm"}},
        example_run{"tabread_export", "tabread", "quartis_export.csv", {"0", "1", "INI"}, {"tabread.htm"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs a program of this machine; its standard output, or "exit code N: ..." on failure.
std::string output_of(const std::vector<std::string>& arguments)
{
    temp_folder io;
    platform::process_request request;
    request.arguments = arguments;
    request.stdout_file = io / "out";
    request.stderr_file = io / "err";
    const int code = platform::run_and_wait(request);
    return code == 0 ? read_file(io / "out") : "exit code " + std::to_string(code) + ": " + read_file(io / "err");
}

// The texts of a document's <td> cells, one a line, in UTF-8, as a real HTML
// parser reads the Windows-1252 file (entities and references resolved).
const char* const html_cells_script = R"(import sys, html.parser
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.cells, self.inside = [], False
    def handle_starttag(self, tag, attrs):
        if tag == 'td':
            self.inside = True
            self.cells.append('')
    def handle_endtag(self, tag):
        if tag == 'td':
            self.inside = False
    def handle_data(self, data):
        if self.inside:
            self.cells[-1] += data
p = Cells()
p.feed(open(sys.argv[1], encoding='cp1252').read())
sys.stdout.buffer.write('\n'.join(c.replace('\xa0', ' ') for c in p.cells).encode('utf-8'))
)";

struct name_case {
    const char* name;
    std::string folder;  // UTF-8, as on disk
    std::string file;
};

class Utf8Names : public ::testing::TestWithParam<name_case> {};

// The folder and file names read back as they are on disk from the XML and
// the HTML; the copies land in the real folder.
TEST_P(Utf8Names, ReadBackAsOnDisk)
{
    if (platform::is_windows)
        GTEST_SKIP() << "Windows names arrive in the ANSI code page";
    const name_case& c = GetParam();
    temp_folder base;
    const std::string folder = base / c.folder + "/";
    std::filesystem::create_directory(base / c.folder);
    write_file(folder + c.file, read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));

    const auto xml = run_tool("tabxml", {folder, c.file, "21", "0"});
    ASSERT_EQ(xml.exit_code, 0) << xml.err;
    EXPECT_EQ(read_file(folder + xml.out + ".txt"), read_file(folder + c.file));
    if (test::has_reader("/usr/bin/xmllint")) {
        EXPECT_EQ(output_of({"/usr/bin/xmllint", "--xpath", "string(//work_path)", folder + "tabxml.xml"}),
                  folder + "\n");
    }

    write_file(folder + "cells.ini", "pathstring 1 Ordner\r\ninputfile 2 Datei\r\nnumber 3 Merkmal\r\nQuartis 0\r\n");
    const auto html = run_tool("tabread", {folder, c.file, "0", "0", folder + "cells.ini"});
    ASSERT_EQ(html.exit_code, 0) << html.err;
    if (!test::has_reader("/usr/bin/python3"))
        return;
    const std::string cells = output_of({"/usr/bin/python3", "-c", html_cells_script, folder + "tabread.htm"});
    EXPECT_NE(cells.find(folder + "\n" + c.file + "\n"), std::string::npos) << cells;
}

INSTANTIATE_TEST_SUITE_P(Names, Utf8Names,
                         ::testing::Values(name_case{"umlaut", "Pr\303\274f ung", "Pr\303\274fung \303\244.txt"},
                                           name_case{"outside_windows_1252", "\xE4\xB8\xAD R&D \xC3\xBC",
                                                     "\xE2\x82\xAC \xE4\xB8\xAD.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabulix

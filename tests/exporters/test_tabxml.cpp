// End-to-end tests of tabxml: the built program on small protocols in a
// temporary folder, its XML file, copies and standard output compared whole;
// the documents are also given to a real XML parser (xmllint) where there is one.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "exporters/exporter_failures.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::crlf;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

using names = std::vector<std::string>;

// Header texts with markup characters, a form feed, the sharp s and an
// apostrophe; element texts with a control character and a byte that
// Windows-1252 leaves undefined (0x9D, the diameter sign of code page 850).
// Columns:         1         2         3         4         5         6         7         8         9        10 11
//         1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012
const std::string protocol_text = crlf(
    "Messprotokoll A & B <1>\f\n"                                                                      // 1
    "\n"                                                                                               // 2
    "Pr\374fer: \"Ma\337\" it's\n"                                                                     // 3
    "   5 Kreis                                                                  Ma\337\001 \23520\n"  // 4
    "   1 X        25.000                  0.050           -0.050         25.012           0.012                0.000\n"  // 5
    "     Rund      0.000                  0.010            0.000          0.004           0.004\n"  // 6
    "  -2 Y        40.000                  0.050           -0.050         40.063           0.063                0.013\n"  // 7
    "Zwischentext\n"                                                                                      // 8
    "     Bezug                                1                2         40.500\n"                       // 9
    "     Bezug                                2                3         0.0125\n"                       // 10
    "   6 Winkl                                                                  Fase 45\260 au\337en\n"  // 11
    "  10 W      45\26000'00                0\26010'00         -0\26010'00       45\26004'30         0\260"
    "04'30              0\26000'00\n"  // 12
    "Ende\n");                         // 13

// The pieces of the XML file tabxml writes for protocol_text: the header
// lines it keeps and the datalines of lines 5, 6 and 12 (numbered by their
// place among the datalines written).
const std::string h1 = "      <header_line1>Messprotokoll A &amp; B &lt;1&gt;</header_line1>\n";
// An empty protocol line still gets its element, so blank lines keep their place in the header.
const std::string h2 = "      <header_line2></header_line2>\n";
// The \374 stays a raw byte, which the declared windows-1252 encoding allows, while the sharp s
// (0xDF) becomes its decimal reference 223. Quotes and the apostrophe become named entities.
const std::string h3 = "      <header_line3>Pr\374fer: &quot;Ma&#223;&quot; it&apos;s</header_line3>\n";
const std::string h8 = "      <header_line8>Zwischentext</header_line8>\n";
const std::string h13 = "      <header_line13>Ende</header_line13>\n";
// The closing tag is a piece of its own because its place moves with the header line count given
// to tabxml. The opening tag is in document(), so a body must contain this piece exactly once.
const std::string header_end = "    </header>\n";
const std::string row5_first =
    "    <dataline>\n"
    "       <number>5</number>\n"
    "       <measurement>1</measurement>\n"
    "       <nominal>25</nominal>\n"
    "       <value>25.012</value>\n"
    "       <up_tol>0.05</up_tol>\n"
    "       <low_tol>-0.05</low_tol>\n"
    "       <diff>0.012</diff>\n"
    "       <out_tol>0</out_tol>\n"
    "       <element1>0</element1>\n"
    "       <spannweite1>0</spannweite1>\n"
    "       <element2>0</element2>\n"
    "       <spannweite2>0</spannweite2>\n"
    "       <mass_named>Ma&#223; &#157;20</mass_named>\n"
    "       <count>1</count>\n"
    "    </dataline>\n";
const std::string row6_second =
    "    <dataline>\n"
    "       <number>5</number>\n"
    "       <measurement>0</measurement>\n"
    "       <nominal>0</nominal>\n"
    "       <value>0.004</value>\n"
    "       <up_tol>0.01</up_tol>\n"
    "       <low_tol>0</low_tol>\n"
    "       <diff>0.004</diff>\n"
    "       <out_tol>0</out_tol>\n"
    "       <element1>0</element1>\n"
    "       <spannweite1>0</spannweite1>\n"
    "       <element2>0</element2>\n"
    "       <spannweite2>0</spannweite2>\n"
    "       <mass_named>Ma&#223; &#157;20</mass_named>\n"
    "       <count>2</count>\n"
    "    </dataline>\n";
const std::string row12_without_count =
    "    <dataline>\n"
    "       <number>6</number>\n"
    "       <measurement>10</measurement>\n"
    "       <nominal>45</nominal>\n"
    "       <value>45.075</value>\n"
    "       <up_tol>0.1666667</up_tol>\n"
    "       <low_tol>-0.1666667</low_tol>\n"
    "       <diff>0.075</diff>\n"
    "       <out_tol>0</out_tol>\n"
    "       <element1>1</element1>\n"
    "       <spannweite1>40.5</spannweite1>\n"
    "       <element2>2</element2>\n"
    "       <spannweite2>0.0125</spannweite2>\n"
    "       <mass_named>Fase 45\xB0 au&#223;en</mass_named>\n";
const std::string row12_second = row12_without_count + "       <count>2</count>\n    </dataline>\n";
const std::string row12_third = row12_without_count + "       <count>3</count>\n    </dataline>\n";

// A whole XML file of tabxml in `folder`: its start, `body`, its end.
std::string document(const std::string& folder, const std::string& body, const std::string& number = "0001")
{
    // crlf runs over the joined text, so the pieces passed as body keep bare \n line ends. The
    // folder goes in as it is, without escaping, so this helper fits only folders whose path has
    // no markup characters.
    return crlf(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<tabxml>\n  <protokoll>\n"
        "    <work_path>" +
        folder +
        "</work_path>\n"
        "    <work_file>" +
        number +
        ".xml</work_file>\n"
        "    <header>\n" +
        body + "  </protokoll>\n</tabxml>\n");
}

// The file for protocol_text with 21 header lines and no unnumbered rows.
const std::string default_body = h1 + h2 + h3 + row5_first + h8 + row12_second + h13 + header_end;

// Runs tabxml on `protocol` stored as p.txt in a fresh folder.
struct conversion {
    // The folder is a member so that it lives as long as the result, and a test can read the
    // written files after the run.
    temp_folder folder;
    test::run_result run;

    conversion(const std::string& protocol, const std::vector<std::string>& more_arguments)
    {
        // The protocol has to be on disk before the tool starts, which is why run is assigned in
        // the body and not in an initialiser list.
        write_file(folder / "p.txt", protocol);
        std::vector<std::string> arguments = {folder.path(), "p.txt"};
        // The optional arguments follow in the tool's order: the number of header lines, then the
        // flag for unnumbered rows. With an empty list tabxml gets just the folder and the file.
        arguments.insert(arguments.end(), more_arguments.begin(), more_arguments.end());
        run = run_tool("tabxml", arguments);
    }
};

// xmllint's verdict on a file: empty when it parses, else its messages.
// Without xmllint (or under Windows) the test is marked skipped.
std::string xml_parser_errors(const std::string& path)
{
    // The empty string returned here is the same as for a file that parses, so a caller's
    // comparison with "" adds no failure when the parser is absent.
    if (!test::has_reader("/usr/bin/xmllint"))
        return "";
    // The parser's output goes to a separate folder, so it does not mix with the files of the run
    // under test.
    temp_folder io;
    platform::process_request request;
    // With --noout the parser does not print the document back, which leaves only its messages.
    request.arguments = {"/usr/bin/xmllint", "--noout", path};
    request.stdout_file = io / "out";
    request.stderr_file = io / "err";
    const int code = platform::run_and_wait(request);
    // The exit code is part of the text, so a failure without any message still gives a non-empty
    // result.
    return code == 0 ? "" : "exit code " + std::to_string(code) + ": " + read_file(io / "err");
}

TEST(Tabxml, DocumentCopiesAndProtocolNumber)
{
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string body;
    } const cases[] = {
        {"header lines and flag", {"21", "0"}, default_body},
        {"folder and file only: 21 header lines, no unnumbered rows", {}, default_body},
        {"no header lines: the header element is empty",
         {"0", "1"},
         header_end + row5_first + row6_second + row12_third},
        {"header closed after line 3", {"3"}, h1 + h2 + h3 + header_end + row5_first + row12_second},
        {"header closed after the dataline of line 5",
         {"5", "0"},
         h1 + h2 + h3 + row5_first + header_end + row12_second},
        {"header closed after a line of another kind",
         {"9", "1"},
         h1 + h2 + h3 + row5_first + row6_second + h8 + header_end + row12_third},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conversion r(protocol_text, c.arguments);
        // Built after the run because the work path in the file is the fresh folder of this case.
        const std::string expected = document(r.folder.path(), c.body);
        EXPECT_EQ(r.run.exit_code, 0);
        EXPECT_EQ(r.run.err, "");
        // The number is printed without a line end, so a caller can use the output directly as a
        // file name.
        EXPECT_EQ(r.run.out, "0001");
        // The full list is compared, so a leftover temporary file would fail the test too.
        EXPECT_EQ(r.folder.files(), (names{"0001.txt", "0001.xml", "p.txt", "tabxml.xml"}));
        EXPECT_EQ(read_file(r.folder / "tabxml.xml"), expected);
        EXPECT_EQ(read_file(r.folder / "0001.xml"), expected);
        // The copy must match byte for byte, including the form feed and the control character
        // that the XML leaves out.
        EXPECT_EQ(read_file(r.folder / "0001.txt"), protocol_text);
        EXPECT_EQ(xml_parser_errors(r.folder / "tabxml.xml"), "");
    }
}

TEST(Tabxml, HeaderClosedOnceAroundTheLastHeaderLine)
{
    std::string lines;
    std::string expected_header;
    for (int i = 1; i <= 20; ++i) {
        lines += "Zeile " + std::to_string(i) + "\n";
        expected_header += "      <header_line" + std::to_string(i) + ">Zeile " + std::to_string(i) + "</header_line" +
                           std::to_string(i) + ">\n";
    }
    const std::string measurement =
        "   1 X        25.000                  0.050           -0.050         25.012           0.012                0.000\n";
    // No element line comes before the measurement, so number is 0 and mass_named is empty.
    const std::string row =
        "    <dataline>\n"
        "       <number>0</number>\n"
        "       <measurement>1</measurement>\n"
        "       <nominal>25</nominal>\n"
        "       <value>25.012</value>\n"
        "       <up_tol>0.05</up_tol>\n"
        "       <low_tol>-0.05</low_tol>\n"
        "       <diff>0.012</diff>\n"
        "       <out_tol>0</out_tol>\n"
        "       <element1>0</element1>\n"
        "       <spannweite1>0</spannweite1>\n"
        "       <element2>0</element2>\n"
        "       <spannweite2>0</spannweite2>\n"
        "       <mass_named></mass_named>\n"
        "       <count>1</count>\n"
        "    </dataline>\n";

    // A measurement line at line 21: its dataline, then the header's end.
    conversion at_21(crlf(lines + measurement + "Nachtext\n"), {"21", "0"});
    EXPECT_EQ(read_file(at_21.folder / "tabxml.xml"),
              crlf("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<tabxml>\n  <protokoll>\n"
                   "    <work_path>" +
                   at_21.folder.path() +
                   "</work_path>\n"
                   "    <work_file>0000.xml</work_file>\n"
                   "    <header>\n" +
                   expected_header + row +
                   "    </header>\n"
                   "  </protokoll>\n</tabxml>\n"));

    // A protocol shorter than the header: the header ends after its last line.
    conversion short_one(crlf("Kopf\n" + measurement + "\nText"), {"21", "0"});
    EXPECT_EQ(short_one.run.out, "0000");
    EXPECT_EQ(read_file(short_one.folder / "tabxml.xml"),
              crlf("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<tabxml>\n  <protokoll>\n"
                   "    <work_path>" +
                   short_one.folder.path() +
                   "</work_path>\n"
                   "    <work_file>0000.xml</work_file>\n"
                   "    <header>\n"
                   "      <header_line1>Kopf</header_line1>\n" +
                   row +
                   "      <header_line3></header_line3>\n"
                   "      <header_line4>Text</header_line4>\n"
                   "    </header>\n"
                   "  </protokoll>\n</tabxml>\n"));
}

TEST(Tabxml, ProtocolWithoutMeasurementLinesGivesAnEmptyNumber)
{
    // The second line is an element line, which does not count as a measurement.
    conversion r(crlf("Kopf\n   3 Kreis\n"), {"0", "0"});
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(r.run.out, "");
    // The missing number is reported on standard error only; the exit code stays 0 and the files
    // are still written.
    EXPECT_EQ(r.run.err, test::console("tabxml: no protocol number in " + (r.folder / "p.txt") +
                                       " (no measurement line in its first 99 lines)\n"));
    // With an empty number the numbered files are left with just their extensions.
    EXPECT_EQ(r.folder.files(), (names{".txt", ".xml", "p.txt", "tabxml.xml"}));
    EXPECT_EQ(read_file(r.folder / "tabxml.xml"),
              crlf("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<tabxml>\n  <protokoll>\n"
                   "    <work_path>" +
                   r.folder.path() +
                   "</work_path>\n"
                   "    <work_file>.xml</work_file>\n"
                   "    <header>\n    </header>\n"
                   "  </protokoll>\n</tabxml>\n"));
}

// A folder name with a markup character still gives a well-formed document.
TEST(Tabxml, FolderWithMarkupCharacters)
{
    temp_folder parent;
    const std::string folder = parent / "R&D";
    std::filesystem::create_directory(folder);
    // The folder argument ends with a separator, and the same separator is expected inside
    // work_path below.
    const std::string folder_arg = folder + platform::path_separator;
    write_file(folder_arg + "p.txt", protocol_text);
    const auto run = run_tool("tabxml", {folder_arg, "p.txt", "21", "0"});
    EXPECT_EQ(run.exit_code, 0);
    const std::string xml = read_file(folder_arg + "tabxml.xml");
    // Only the folder name is escaped in the expected text; the rest of the path is taken as it
    // stands. document() cannot be used here, since it would insert the bare ampersand.
    EXPECT_NE(xml.find("<work_path>" + (parent / "R&amp;D") + platform::path_separator + "</work_path>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml_parser_errors(folder_arg + "tabxml.xml"), "");
}

TEST(Tabxml, BundledExampleIsAWellFormedDocument)
{
    temp_folder folder;
    write_file(folder / "protocol.txt", read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));
    // An empty copy stops the test here, before the tool is run on it.
    ASSERT_FALSE(read_file(folder / "protocol.txt").empty());
    const auto run = run_tool("tabxml", {folder.path(), "protocol.txt", "21", "0"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    // The number itself is not fixed here, only its four characters; the last check then uses the
    // printed number to find the numbered copy.
    EXPECT_EQ(run.out.size(), 4u);
    const std::string xml = read_file(folder / "tabxml.xml");
    // Equal counts of both characters are what a file with CR LF line ends throughout gives.
    EXPECT_EQ(std::count(xml.begin(), xml.end(), '\n'), std::count(xml.begin(), xml.end(), '\r'));
    EXPECT_EQ(xml_parser_errors(folder / "tabxml.xml"), "");
    EXPECT_EQ(read_file(folder / (run.out + ".xml")), xml);
}

TEST(Tabxml, OtherArgumentCountsUseTheDefaultFolderAndFile)
{
    temp_folder given;
    temp_folder working;
    write_file(working / "nummer.txt", protocol_text);
    // A single argument is neither of the accepted forms, so the given folder is ignored and must
    // stay empty. The third parameter makes the other folder the working directory, where
    // nummer.txt is waiting.
    const auto run = run_tool("tabxml", {given.path()}, working.path());
    EXPECT_EQ(given.files(), names{});
    if (platform::is_windows) {
        // C:\lcc\projects\ does not exist here.
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("C:\\lcc\\projects\\nummer.txt"), std::string::npos) << run.err;
    } else {
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, "0001");
        // The default folder shows up in work_path as "./", and the body is the one for 21 header
        // lines without unnumbered rows.
        EXPECT_EQ(read_file(working / "tabxml.xml"), document("./", default_body));
    }
}

// The tests above convert protocol_text with exit code 0, so the protocol itself gives the tool no
// reason to fail.
TEST(Tabxml, FailuresLeaveNoOutput) { test::expect_failures_leave_no_output("tabxml", "tabxml.xml", protocol_text); }

}  // namespace
}  // namespace tabulix

// End-to-end tests of tabcsv: the built program on small protocols in a
// temporary folder, its table, copies and standard output compared whole.
#include <algorithm>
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

// Columns:         1         2         3         4         5         6         7         8         9        10 11
//         1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012
const std::string protocol_text = crlf(
    "Messprotokoll Lagerdeckel\n"                                                           // 1
    "\n"                                                                                    // 2
    "Pr\374fer: J\374rgen M\374ller\n"                                                      // 3
    "   5 Kreis                                                                  Abcd 1\n"  // 4
    "   1 X        25.000                  0.050           -0.050         25.012           0.012                0.000\n"  // 5
    "     Rund      0.000                  0.010            0.000          0.004           0.004\n"  // 6
    "  -2 Y        40.000                  0.050           -0.050         40.063           0.063                0.013\n"  // 7
    "Zwischentext\n"                                                                                      // 8
    "     Bezug                                1                2         40.500\n"                       // 9
    "     Bezug                                2                3         0.0125\n"                       // 10
    "     Bezug                                3               -1            0.5\n"                       // 11
    "   6 Winkl                                                                  Fase 45\260 au\337en\n"  // 12
    "  10 W      45\26000'00                0\26010'00         -0\26010'00       45\26004'30         0\260"
    "04'30              0\26000'00\n"  // 13
    "  11 W     1\26030'00.0              0\26005'00.0       -0\26005'00.0      1\26036'12.5       0\260"
    "06'12.5            0\26001'12.5\n"                                                              // 14
    "   7 Ebene                                                                  \n"                 // 15
    "     Bezug                                3               -1            0.5\n"                  // 16
    "  12 D        20.000                 -0.007           -0.020        19.9850         -0.0150\n"  // 17
    "Ende\n");                                                                                       // 18

// The rows of protocol_text, without the unnumbered one.
const std::string row_1 = "5;1;25;25,012;0,05;-0,05;0,012;0;0;0;0;0;Abcd \n";
const std::string rows_10_to_12 =
    "6;10;45;45,075;0,1666667;-0,1666667;0,075;0;1;40,5;2;0,0125;Fase 45\260 au\337e\n"
    "6;11;1,5;1,6034722;0,0833333;-0,0833333;0,1034722;0,0201389;1;40,5;2;0,0125;Fase 45\260 au\337e\n"
    "7;12;20;19,985;-0,007;-0,02;-0,015;0;3;0,5;0;0;\n";
// The Rund line has no number, so the second column is 0; element number 5 and the text are those
// of the element line above it. The protocol gives nominal, upper, lower, actual and deviation,
// while the table puts the actual value straight after the nominal one, hence
// 0;0,004;0,01;0;0,004. As in row_1, the text Abcd 1 stands without its last character.
const std::string unnumbered_row = "5;0;0;0,004;0,01;0;0,004;0;0;0;0;0;Abcd \n";

std::string table_with_header_lines(int header_lines, bool unnumbered)
{
    std::string table;
    // Appends to table by reference, so the order of the calls below is the order of the lines in
    // the expected file.
    auto header = [&](int counter, std::string_view text) {
        if (counter <= header_lines)
            table += text;
    };
    header(1, "Messprotokoll Lagerdeckel\n");
    header(2, "\n\n");  // an empty line is written as two line ends
    header(3, "Pr\374fer: J\374rgen M\374ller\n");
    table += row_1;
    if (unnumbered)
        table += unnumbered_row;
    header(8, "Zwischentext\n");
    table += rows_10_to_12;
    header(18, "Ende\n");
    // The pieces carry bare line feeds up to here; crlf() goes over the joined table once.
    return crlf(table);
}

// Runs tabcsv on `protocol` stored as p.txt in a fresh folder and checks
// the outputs that every successful run has.
struct conversion {
    // Lives as long as the object, so a test can still read the outputs after the constructor has
    // returned.
    temp_folder folder;
    test::run_result run;

    // Makes no assertion itself: the tests compare run and the files in folder. An empty
    // more_arguments gives the call with folder and file name alone.
    conversion(const std::string& protocol, const std::vector<std::string>& more_arguments)
    {
        write_file(folder / "p.txt", protocol);
        std::vector<std::string> arguments = {folder.path(), "p.txt"};
        arguments.insert(arguments.end(), more_arguments.begin(), more_arguments.end());
        run = run_tool("tabcsv", arguments);
    }
};

TEST(Tabcsv, TableCopiesAndProtocolNumber)
{
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string expected_table;
    } const cases[] = {
        {"header lines and flag", {"21", "0"}, table_with_header_lines(21, false)},
        {"folder and file only: 21 header lines, no unnumbered rows", {}, table_with_header_lines(21, false)},
        {"header lines only", {"3"}, table_with_header_lines(3, false)},
        {"no header lines, unnumbered rows", {"0", "1"}, table_with_header_lines(0, true)},
        {"header count cuts after line 2", {"2", "0"}, table_with_header_lines(2, false)},
        {"flag above 1", {"18", "7"}, table_with_header_lines(18, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conversion r(protocol_text, c.arguments);
        EXPECT_EQ(r.run.exit_code, 0);
        EXPECT_EQ(r.run.err, "");
        EXPECT_EQ(r.run.out, "0001");
        // The listing is compared as a whole, so a leftover temporary file fails the case just as
        // a missing copy does.
        EXPECT_EQ(r.folder.files(), (names{"0001.csv", "0001.txt", "p.txt", "tabcsv.csv"}));
        EXPECT_EQ(read_file(r.folder / "tabcsv.csv"), c.expected_table);
        EXPECT_EQ(read_file(r.folder / "0001.csv"), c.expected_table);
        EXPECT_EQ(read_file(r.folder / "0001.txt"), protocol_text);
    }
}

// The three output names are taken before the run. Contents are compared whole, so old text kept
// by appending, or a copy refused because its name exists, would show.
TEST(Tabcsv, ReplacesEarlierResults)
{
    temp_folder folder;
    write_file(folder / "p.txt", protocol_text);
    for (const char* name : {"tabcsv.csv", "0001.csv", "0001.txt"})
        write_file(folder / name, "an earlier, longer result that must go away\r\n\r\n\r\n");
    const auto run = run_tool("tabcsv", {folder.path(), "p.txt", "21", "0"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(read_file(folder / "tabcsv.csv"), table_with_header_lines(21, false));
    EXPECT_EQ(read_file(folder / "0001.csv"), table_with_header_lines(21, false));
    EXPECT_EQ(read_file(folder / "0001.txt"), protocol_text);
    EXPECT_EQ(folder.files(), (names{"0001.csv", "0001.txt", "p.txt", "tabcsv.csv"}));
}

TEST(Tabcsv, FolderAndFileWithBlanks)
{
    temp_folder base;
    // The folder argument ends in a separator, and the same string serves as the prefix of the
    // file paths below. Both the folder and the file name hold a blank and must each arrive as one
    // argument.
    const std::string folder = base / "Messungen 2024" + std::string(1, platform::path_separator);
    std::filesystem::create_directory(base / "Messungen 2024");
    write_file(folder + "Teil 1.txt", protocol_text);
    const auto run = run_tool("tabcsv", {folder, "Teil 1.txt", "21", "0"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "0001");
    EXPECT_EQ(read_file(folder + "tabcsv.csv"), table_with_header_lines(21, false));
    EXPECT_EQ(read_file(folder + "0001.txt"), protocol_text);
}

TEST(Tabcsv, ProtocolWithoutANumberKeepsItsOutputsAndSaysSo)
{
    // No measurement line within the first 99 lines: the number is empty, the
    // copies are named by their extensions, nothing is printed on standard
    // output, and one line on standard error says why; the exit code stays 0.
    const std::string measurement =
        "   1 X        25.000                  0.050           -0.050         25.012"
        "           0.012                0.000\n";
    std::string lines_98, lines_99;
    for (int i = 0; i < 98; ++i)
        lines_98 += "Zeile\n";
    lines_99 = lines_98 + "Zeile\n";
    // A table is expected even without a number. A measurement row with no element line before it
    // has element number 0 and an empty text. The binary protocol is built with its length, 9,
    // because a plain literal would end at its first zero byte.
    struct {
        const char* name;
        std::string protocol;
        std::vector<std::string> arguments;
        std::string number;
        std::string table;
    } const cases[] = {
        {"text, an element line, text", crlf("Kopf\n   3 Kreis\nText\n"), {"21", "0"}, "", crlf("Kopf\nText\n")},
        {"empty file", "", {"21", "0"}, "", ""},
        {"binary file", std::string("MZ\x90\0\x03\0\0\0\xFF", 9), {"0", "0"}, "", ""},
        {"first measurement line at line 100",
         crlf(lines_99 + measurement),
         {"0", "0"},
         "",
         crlf("0;1;25;25,012;0,05;-0,05;0,012;0;0;0;0;0;\n")},
        {"first measurement line at line 99: a number",
         crlf(lines_98 + measurement),
         {"0", "0"},
         "0000",
         crlf("0;1;25;25,012;0,05;-0,05;0,012;0;0;0;0;0;\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conversion r(c.protocol, c.arguments);
        EXPECT_EQ(r.run.exit_code, 0);
        EXPECT_EQ(r.run.out, c.number);
        EXPECT_EQ(r.run.err, c.number.empty() ? test::console("tabcsv: no protocol number in " + (r.folder / "p.txt") +
                                                              " (no measurement line in its first 99 lines)\n")
                                              : "");
        // With an empty number the names shrink to .csv and .txt, which the same expression
        // covers.
        EXPECT_EQ(r.folder.files(), (names{c.number + ".csv", c.number + ".txt", "p.txt", "tabcsv.csv"}));
        EXPECT_EQ(read_file(r.folder / "tabcsv.csv"), c.table);
        EXPECT_EQ(read_file(r.folder / (c.number + ".csv")), c.table);
        EXPECT_EQ(read_file(r.folder / (c.number + ".txt")), c.protocol);
    }
}

TEST(Tabcsv, HeaderLinesKeepEveryCharacter)
{
    // A line longer than a read is written as two lines, without losing a
    // character; so is a last line without a line end.
    const std::string long_line(300, 'x');
    // The 300 characters come out as 254 and 46. Ende has no line end in the protocol but gets one
    // in the table. The exit code stays 0 although the text holds no measurement line.
    conversion r(crlf(long_line + "\nEnde"), {"21", "0"});
    EXPECT_EQ(r.run.exit_code, 0);
    EXPECT_EQ(read_file(r.folder / "tabcsv.csv"),
              crlf(long_line.substr(0, 254) + "\n" + long_line.substr(254) + "\nEnde\n"));
}

TEST(Tabcsv, OtherArgumentCountsUseTheDefaultFolderAndFile)
{
    // The folder alone makes one argument, and with the four extra ones there are five. In both
    // runs the given folder must stay untouched.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"p.txt", "21", "0", "1"}}) {
        SCOPED_TRACE(testing::Message() << extra.size() + 1 << " arguments");
        temp_folder given;
        temp_folder working;
        write_file(working / "nummer.txt", protocol_text);
        std::vector<std::string> arguments = {given.path()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // The protocol waits in the working folder as nummer.txt. Off Windows the tool finds it
        // there, writes its outputs beside it and uses 21 header lines without unnumbered rows.
        const auto run = run_tool("tabcsv", arguments, working.path());
        EXPECT_EQ(given.files(), names{});
        if (platform::is_windows) {
            // C:\lcc\projects\ does not exist here.
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_NE(run.err.find("C:\\lcc\\projects\\nummer.txt"), std::string::npos) << run.err;
            EXPECT_EQ(working.files(), names{"nummer.txt"});
        } else {
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_EQ(run.out, "0001");
            EXPECT_EQ(working.files(), (names{"0001.csv", "0001.txt", "nummer.txt", "tabcsv.csv"}));
            EXPECT_EQ(read_file(working / "tabcsv.csv"), table_with_header_lines(21, false));
        }
    }
}

// The helper stores this text in its third case, where a folder named tabcsv.csv blocks the
// output. It has to be a good protocol, so that nothing else can cause the failure.
TEST(Tabcsv, FailuresLeaveNoOutput) { test::expect_failures_leave_no_output("tabcsv", "tabcsv.csv", protocol_text); }

}  // namespace
}  // namespace tabulix

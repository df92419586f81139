// The tabread program on whole protocols: the HTML file, standard output,
// standard error and the exit code.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "protocol/columns.h"
#include "tabread/record.h"
#include "tabread/settings.h"
#include "support/testsupport.h"

namespace tabulix::tabread {
namespace {

using test::console;
using test::crlf;
using test::layout;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

// Builds a measurement line by column position. The tolerances, the deviation and the percentage
// are the same in each line, so rows differ only in what a test passes. A number of four blanks
// makes an unnumbered line.
std::string measurement_line(std::string_view number, std::string_view nominal, std::string_view actual,
                             std::string_view zone = "")
{
    return layout({{1, number},
                   {13, nominal},
                   {22, zone},
                   {36, "   0.020"},
                   {55, "-0.010"},
                   {68, actual},
                   {86, " 0.012"},
                   {93, "   60"}});
}

// Encodes a cell with the converter's own function, for text such as the folder path that changes
// from run to run and cannot be written out in an expected table.
std::string encoded(std::string_view text)
{
    std::string html;
    encode_cell(html, text);
    return html;
}

// Writes the protocol (and settings) as Windows text files and runs tabread.
struct conversion {
    temp_folder folder;

    // The program takes the folder, the file name and then, in this order, the number of
    // paragraphs, the all-rows switch and a settings file. Settings must be written before this
    // call, since the program reads them while it runs.
    test::run_result run(std::string_view protocol, const std::vector<std::string>& more_args = {},
                         std::string_view name = "P0815.txt")
    {
        write_file(folder / std::string(name), crlf(protocol));
        std::vector<std::string> args = {folder.path(), std::string(name)};
        args.insert(args.end(), more_args.begin(), more_args.end());
        return run_tool("tabread", args, folder.path());
    }

    void settings(std::string_view text, std::string_view name = "tabulix.ini")
    {
        write_file(folder / std::string(name), crlf(text));
    }

    // Returns the table with its line ends as written, which is why the expected texts go through
    // crlf().
    std::string html() { return read_file(folder / "tabread.htm"); }
};

TEST(Tabread, DefaultColumnsWithoutSettingsFile)
{
    conversion c;
    // The printed 0001 is neither the 17 of the heading nor the element number 12.
    const auto result = c.run("Protokoll 17\n  12 Rundheit\n" + measurement_line("   1", "  10.000", "  10.012") +
                              measurement_line("   2", "  20.000", "  20.030"));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, console("0001\n"));
    EXPECT_EQ(result.err, "");
    // Both rows end alike: 0815 and P0815.txt come from the default file name of run(), and the
    // folder is the one passed as first argument.
    const std::string tail =
        "<td>Rundheit</td><td>0815</td><td>P0815.txt</td><td>" + encoded(c.folder.path()) + "</td><td></td></tr>\n";
    // Without a settings file a row has eighteen cells. Numbers lose their trailing zeros and get
    // a decimal comma, so 20.030 becomes 20,03 and 10.000 becomes 10.
    EXPECT_EQ(c.html(),
              crlf("<table>\n"
                   "<tr><td>12</td><td>1</td><td>10</td><td>10,012</td><td>0,02</td><td>-0,01</td><td>0,012</td>"
                   "<td>0</td><td></td><td>0</td><td></td><td>0</td><td></td>" +
                   tail +
                   "<tr><td>12</td><td>2</td><td>20</td><td>20,03</td><td>0,02</td><td>-0,01</td><td>0,012</td>"
                   "<td>0</td><td></td><td>0</td><td></td><td>0</td><td></td>" +
                   tail + "</table>\n"));
}

TEST(Tabread, HeaderRowAndOneParagraph)
{
    conversion c;
    c.settings("row_header 1\nnumber 1 Nr\nvalue 2 Ist\n");
    // The argument 1 lets one line through as a paragraph, so the element line is not printed as
    // text. It still supplies the 12 in the row below.
    const auto result = c.run("Protokoll 17\n12 Rundheit\n" + measurement_line("   1", "  10.000", "  10.012"), {"1"});
    EXPECT_EQ(result.exit_code, 0);
    // The header row comes before the paragraph, and a header's stored line end does not reach its
    // cell.
    EXPECT_EQ(c.html(), crlf("<table>\n"
                             "<tr><td>Nr</td><td>Ist</td></tr>\n"
                             "<p>Protokoll&nbsp;17</p>\n"
                             "<tr><td>12</td><td>10,012</td></tr>\n"
                             "</table>\n"));
}

TEST(Tabread, HeaderRowBeforeParagraphsAndSearchColumnFromNamedSettings)
{
    conversion c;
    temp_folder elsewhere;
    c.settings("number 1 Ignored\n");  // the named file wins
    // The search column has no header of its own; its search text Teil serves as one in the header
    // row.
    write_file(elsewhere / "mine.ini", crlf("row_header 1\nnumber 1 Nr\nSearch_01 2 Teil\nvalue 3 Ist value\n"));
    // Two lines hold the text Teil, and the cell shows the later one, Teil 4711. That is the
    // fourth line, past the three paragraphs, so the search goes on after the last paragraph.
    const auto result = c.run("Protokoll 17\nTeil: Welle\nDatum: heute\nTeil 4711\n12 Rundheit\n" +
                                  measurement_line("   1", "  10.000", "  10.012"),
                              {"3", "0", elsewhere / "mine.ini"});
    EXPECT_EQ(result.exit_code, 0);
    // A found line keeps its line end inside the cell, unlike the headers and paragraphs.
    EXPECT_EQ(c.html(), crlf("<table>\n"
                             "<tr><td>Nr</td><td>Teil</td><td>Ist&nbsp;value</td></tr>\n"
                             "<p>Protokoll&nbsp;17</p>\n"
                             "<p>Teil:&nbsp;Welle</p>\n"
                             "<p>Datum:&nbsp;heute</p>\n"
                             "<tr><td>12</td><td>Teil&nbsp;4711\n</td><td>10,012</td></tr>\n"
                             "</table>\n"));
}

TEST(Tabread, PlainPrintoutWithRangeAndElementLines)
{
    conversion c;
    // Quartis 0 selects the reading of a plain printout. The columns cover both range lines, the
    // element and the measurement, so a value taken from the wrong line shows up in the row.
    c.settings(
        "Quartis 0\ncount 1 N\nnumber 2 Nr\nmeasurement 3 M\nnominal 4 Soll\nvalue 5 Ist\nelement1 6 E1\n"
        "spannweite1 7 S1\nelement2 8 E2\nspannweite2 9 S2\npoints1 10 P1\nbezug1 11 B1\n"
        "element_art1 12 A1\nmass_named 13 Name\ntoleranz_art 14 Art\ntoleranz_feld 15 TF\nprozent 16 P\n");
    // The reference text stands at column 47 and shows up with two blanks before it, so in this
    // layout its field begins at column 45.
    auto range_line = [](std::string_view element, std::string_view points, std::string_view range) {
        return layout({{6, "Kreis"}, {39, element}, {47, "REF-P"}, {58, points}, {67, range}, {77, "Kreis oben"}});
    };
    // The two range lines come before the element they belong to. The second measurement line of
    // element 12 has no number and gives no row, because the all-rows switch is not passed.
    const auto result = c.run(
        "Messprotokoll\n" + range_line("KR_1", "  8", "    0.012") + range_line("KR_2", " 12", "    0.008") +
            layout({{1, "  12"}, {6, "Rundheit"}, {77, "Welle"}}) +
            measurement_line("   1", "  10.000", "  10.012", "H7") + measurement_line("    ", "  10.000", "  10.012") +
            measurement_line("   2", "  20.000", "  20.030") + layout({{1, "  13"}, {6, "Ebenheit"}, {77, "Flaeche"}}) +
            measurement_line("   1", "  10.000", "  10.012"),
        {"1"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, console("0001\n"));
    // Rows 1 and 2 repeat the range data of element 12. With element 13 the ranges and points go
    // back to 0 and the reference and element kind to empty, but the names KR_1 and KR_2 stay. The
    // zone H7 belongs to its own line and is empty in row 2.
    EXPECT_EQ(c.html(),
              crlf("<table>\n"
                   "<p>Messprotokoll</p>\n"
                   "<tr><td>1</td><td>12</td><td>1</td><td>10</td><td>10,012</td><td>KR_1</td><td>0,012</td>"
                   "<td>KR_2</td><td>0,008</td><td>8</td><td>&nbsp;&nbsp;REF-P</td><td>Kreis</td><td>Welle</td>"
                   "<td>Rundheit</td><td>H7</td><td>60</td></tr>\n"
                   "<tr><td>2</td><td>12</td><td>2</td><td>20</td><td>20,03</td><td>KR_1</td><td>0,012</td>"
                   "<td>KR_2</td><td>0,008</td><td>8</td><td>&nbsp;&nbsp;REF-P</td><td>Kreis</td><td>Welle</td>"
                   "<td>Rundheit</td><td></td><td>60</td></tr>\n"
                   "<tr><td>3</td><td>13</td><td>1</td><td>10</td><td>10,012</td><td>KR_1</td><td>0</td>"
                   "<td>KR_2</td><td>0</td><td>0</td><td></td><td></td><td>Flaeche</td>"
                   "<td>Ebenheit</td><td></td><td>60</td></tr>\n"
                   "</table>\n"));
}

TEST(Tabread, QuartisPrintoutWithBlockStartsAndACorrectedLine)
{
    conversion c;
    // No Quartis line is given, so the default applies, which reads the protocol as a Quartis
    // printout. The keys carry no header texts, and without row_header no header row is written.
    c.settings(
        "count 1\nnumber 2\nmeasurement 3\nnominal 4\nvalue 5\nelement1 6\nspannweite1 7\nelement2 8\n"
        "spannweite2 9\nbezug1 10\ntoleranz_art 11\npre_dat 12\nmass_named 13\n");
    // Here the reference begins at column 48 and its cell starts without blanks, but keeps four
    // behind it, nine characters in all. These lines have no name at column 77.
    auto range_line = [](std::string_view element, std::string_view range) {
        return layout({{6, "Kreis"}, {39, element}, {48, "REF-Q"}, {58, "  5"}, {67, range}});
    };
    // No paragraph count is passed, so the title line does not appear in the table. The corrected
    // line has its nominal at column 10 instead of 13 and its actual at 65 instead of 68, and
    // still yields 10 and 10,013.
    const auto result = c.run("Quartis Messbericht\n" + range_line("KR_1", "    0.012") +
                              range_line("KR_2", "    0.008") + layout({{1, "12 Position"}, {77, "Bohrung A"}}) +
                              measurement_line("   1", "  10.000", "  10.012")
                              // "r" three columns too far left: the values stand three columns early.
                              + layout({{1, "   2"}, {6, "r"}, {10, "  10.000"}, {65, "  10.013"}}) +
                              "Ende Block\n13 Ebenheit\n" + measurement_line("   1", "  10.000", "  10.012"));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, console("0001\n"));
    // The cells from element1 to toleranz_art are the same for both measurements of element 12,
    // the corrected one included.
    const std::string block12 =
        "<td>KR_1</td><td>0,012</td><td>KR_2</td><td>0,008</td>"
        "<td>REF-Q&nbsp;&nbsp;&nbsp;&nbsp;</td><td>Position</td>";
    // The r lands in the pre_dat cell of row 2 and does not carry over to row 3. Element 13 keeps
    // the range names but not the ranges, the reference or the name Bohrung A.
    EXPECT_EQ(c.html(), crlf("<table>\n"
                             "<tr><td>1</td><td>12</td><td>1</td><td>10</td><td>10,012</td>" +
                             block12 +
                             "<td></td><td>Bohrung&nbsp;A</td></tr>\n"
                             "<tr><td>2</td><td>12</td><td>2</td><td>10</td><td>10,013</td>" +
                             block12 +
                             "<td>r</td><td>Bohrung&nbsp;A</td></tr>\n"
                             "<tr><td>3</td><td>13</td><td>1</td><td>10</td><td>10,012</td>"
                             "<td>KR_1</td><td>0</td><td>KR_2</td><td>0</td><td></td><td>Ebenheit</td>"
                             "<td></td><td></td></tr>\n"
                             "</table>\n"));
}

// A data row of a Quartis export with the default field positions.
std::string data_row(std::initializer_list<std::pair<int, std::string_view>> items)
{
    // Keys start at 1, so the list has one place more and place 0 stays unused. Keys above
    // quartis_keys must not be passed, since the index is not checked. Of two items with the same
    // key the later one stands.
    std::vector<std::string_view> fields(quartis_keys + 1);
    for (const auto& [key, text] : items)
        fields[static_cast<std::size_t>(key)] = text;
    std::string line;
    // Empty fields are written too, each with its semicolon, because a reader finds a field by
    // counting separators. Leaving one out would shift the fields behind it.
    for (int key = 1; key <= quartis_keys; ++key) {
        line += fields[static_cast<std::size_t>(key)];
        line += ';';
    }
    line += '\n';
    return line;
}

TEST(Tabread, QuartisExportWithAllRows)
{
    conversion c;
    c.settings(
        "count 1\nnumber 2\nmeasurement 3\nnominal 4\nvalue 5\nup_tol 6\nprozent 7\npre_dat 8\n"
        "element1 9\nspannweite1 10\nmass_named 11\nsnbulle 12\n");
    // The first data row holds two components and one info block, which makes three table rows.
    // The second holds a single component. Components 2 and up leave most fields empty to show
    // what an absent value becomes.
    const std::string export_text = "Quartis Export;Auftrag 42\n" +
                                    data_row({{job_id, "42"},
                                              {id, "12_1"},
                                              {type, "Durchmesser"},
                                              {component_key(1, comp_prefix), "\xD8"},
                                              {component_key(1, comp_nominal), "10"},
                                              {component_key(1, comp_upper_tol), "0,02"},
                                              {component_key(1, comp_actual), "10,012"},
                                              {component_key(1, comp_dev_perc), "60,4"},
                                              {component_key(2, comp_nominal), "5"},
                                              {component_key(2, comp_actual), "5,5"},
                                              {info_key(1, info_prefix), "T"},
                                              {info_key(1, info_nominal), "20"},
                                              {info_key(1, info_actual), "20,5"},
                                              {tol_elem_id, "KR_1"},
                                              {tol_elem_range, "0,004"}}) +
                                    data_row({{job_id, "42"},
                                              {id, "13"},
                                              {descr, "Ebene"},
                                              {component_key(1, comp_nominal), "0"},
                                              {component_key(1, comp_actual), "0,003"},
                                              {component_key(1, comp_dev_perc), "-12,9"}});
    // The job number 42 is printed with four digits as 0042. The second argument, 1, asks for all
    // rows.
    const auto result = c.run(export_text, {"0", "1"}, "export.csv");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, console("0042\n"));
    // The job number stands in the measurement cell of component 1, while the other rows show 0.
    // Percentages are cut, not rounded: 60,4 gives 60 and -12,9 gives -12. The byte D8 becomes the
    // entity for the crossed O. The range data goes into each row of its data row but not into the
    // next data row. Without a description snbulle shows 12, the part of 12_1 before the
    // underscore.
    EXPECT_EQ(c.html(), crlf("<table>\n"
                             "<tr><td>1</td><td>12_1</td><td>42</td><td>10</td><td>10,012</td><td>0,02</td><td>60</td>"
                             "<td>&Oslash;</td><td>KR_1</td><td>0,004</td><td></td><td>12</td></tr>\n"
                             "<tr><td>2</td><td>12_1</td><td>0</td><td>5</td><td>5,5</td><td>0</td><td>0</td>"
                             "<td></td><td>KR_1</td><td>0,004</td><td></td><td>12</td></tr>\n"
                             "<tr><td>3</td><td>12_1</td><td>0</td><td>20</td><td>20,5</td><td>0</td><td>0</td>"
                             "<td>T</td><td>KR_1</td><td>0,004</td><td></td><td>12</td></tr>\n"
                             "<tr><td>4</td><td>13</td><td>42</td><td>0</td><td>0,003</td><td>0</td><td>-12</td>"
                             "<td></td><td></td><td>0</td><td>Ebene</td><td>Ebene</td></tr>\n"
                             "</table>\n"));

    // Without the all-rows switch only component 1 of each data row.
    EXPECT_EQ(c.run(export_text, {"0"}, "export.csv").out, console("0042\n"));
    // The count column numbers the rows written, so element 13 is now row 2 instead of 4.
    EXPECT_EQ(c.html(), crlf("<table>\n"
                             "<tr><td>1</td><td>12_1</td><td>42</td><td>10</td><td>10,012</td><td>0,02</td><td>60</td>"
                             "<td>&Oslash;</td><td>KR_1</td><td>0,004</td><td></td><td>12</td></tr>\n"
                             "<tr><td>2</td><td>13</td><td>42</td><td>0</td><td>0,003</td><td>0</td><td>-12</td>"
                             "<td></td><td></td><td>0</td><td>Ebene</td><td>Ebene</td></tr>\n"
                             "</table>\n"));
}

TEST(Tabread, PlainPrintoutNumberAndUnnumberedRows)
{
    conversion c;
    c.settings("Quartis 0\nmeasurement 1\n");
    // The middle line has four blanks for its number, which makes it the unnumbered one.
    const std::string protocol = "Text\n" + measurement_line("   1", "  10.000", "  10.012") +
                                 measurement_line("    ", "  10.000", "  10.012") +
                                 measurement_line("   2", "  10.000", "  10.012");
    auto result = c.run(protocol);
    EXPECT_EQ(result.out, console("0000\n"));
    EXPECT_EQ(c.html(), crlf("<table>\n<tr><td>1</td></tr>\n<tr><td>2</td></tr>\n</table>\n"));
    result = c.run(protocol, {"0", "1"});
    // With the switch the unnumbered line gets a row of its own, showing 0 as its measurement, and
    // keeps its place between the two numbered ones.
    EXPECT_EQ(c.html(), crlf("<table>\n<tr><td>1</td></tr>\n<tr><td>0</td></tr>\n<tr><td>2</td></tr>\n</table>\n"));
}

TEST(Tabread, ProtocolWithoutANumberSaysSo)
{
    // Neither a protocol number nor a job number: the table is written as
    // ever, nothing is printed on standard output, one line on standard error
    // says why, and the exit code stays 0.
    for (const char* quartis : {"Quartis 0\n", "Quartis 1\n"}) {
        SCOPED_TRACE(quartis);
        conversion c;
        c.settings(std::string(quartis) + "measurement 1\n");
        // One paragraph is asked for, so the second text line leaves no trace in the table.
        const auto result = c.run("Text\nmehr Text\n", {"1"});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, console("tabread: no protocol number in " + (c.folder / "P0815.txt") +
                                      " (no measurement line in its first 99 lines)\n"));
        EXPECT_EQ(c.html(), crlf("<table>\n<p>Text</p>\n</table>\n"));
    }
}

// The shipped settings for a plain printout: with Quartis 0 the bundled
// printout keeps its element numbers and names and its protocol number;
// without it (the Quartis default) a range line's word takes the element's
// place and a header text is printed as the number.
TEST(Tabread, BundledPlainPrintoutWithTheBundledSettings)
{
    const std::string settings = read_file(TABULIX_EXAMPLES_DIR "printout.ini");
    std::string quartis_default = settings;
    const auto switch_line = quartis_default.find("Quartis 0\r\n");
    // Stops the test when the line is not there, because erase() throws for a position of npos.
    ASSERT_NE(switch_line, std::string::npos);
    // Eleven characters are the nine of Quartis 0 and the two of its line end, so the whole line
    // goes and no empty one stays behind.
    quartis_default.erase(switch_line, 11);
    // Only the start of the row is compared: the element number, its name, the measurement and the
    // value.
    const std::string element_4 = "<tr><td>4</td><td>Abstand&nbsp;Bohrungen&nbsp;</td><td>8</td><td>40,5</td>";
    struct {
        const char* what;
        // The entries refer to the two strings above, which must stay unchanged and alive while
        // the loop runs.
        const std::string& settings;
        std::string number;
        bool right_rows;
    } const cases[] = {
        {"Quartis 0", settings, "0001", true},
        {"the Quartis default", quartis_default, "Ausgabe in mm bzw. Grad", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conversion cv;
        // The examples are copied as they are. run() would send them through crlf() first.
        write_file(cv.folder / "protocol.txt", read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));
        write_file(cv.folder / "printout.ini", c.settings);
        const auto result =
            run_tool("tabread", {cv.folder.path(), "protocol.txt", "21", "0", cv.folder / "printout.ini"});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, console(c.number + "\n"));
        // The row must be found with Quartis 0 and must be absent without it. On failure the whole
        // table is shown.
        EXPECT_EQ(cv.html().find(element_4) != std::string::npos, c.right_rows) << cv.html();
    }
}

TEST(Tabread, LongLineReadInPieces)
{
    conversion c;
    // An empty settings file differs from a missing one: it gives no columns, while a missing file
    // brings in the default ones.
    c.settings("");                                                         // no columns
    // The two full pieces take 2044 of the 2500 characters and leave 456. The three pieces use up
    // the three paragraphs, so Tail is not printed.
    const auto result = c.run(std::string(2499, 'x') + "\nTail\n", {"3"});  // 2500 with the line end
    EXPECT_EQ(result.exit_code, 0);
    // Pieces of 1022, 1022 and 456 characters; a paragraph drops the last one.
    EXPECT_EQ(c.html(), crlf("<table>\n<p>" + std::string(1021, 'x') + "</p>\n<p>" + std::string(1021, 'x') +
                             "</p>\n<p>" + std::string(455, 'x') + "</p>\n</table>\n"));
}

TEST(Tabread, MissingInputWritesNothing)
{
    conversion c;
    const auto result = run_tool("tabread", {c.folder.path(), "missing.txt"}, c.folder.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("missing.txt"), std::string::npos);
    // The message must be a single line, and nothing may be left in the folder, not even an empty
    // table.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    EXPECT_TRUE(c.folder.files().empty());

    // A folder without its separator runs into the file name.
    write_file(c.folder / "P.txt", "Text\n");
    std::string folder = c.folder.path();
    // path() ends with a separator. Without it the program looks for a file whose name is the
    // folder's name followed by P.txt, beside the folder, and fails although P.txt exists inside.
    folder.pop_back();
    EXPECT_EQ(run_tool("tabread", {folder, "P.txt"}, c.folder.path()).exit_code, 1);
    EXPECT_EQ(c.folder.files(), std::vector<std::string>{"P.txt"});
}

TEST(Tabread, TooFewArgumentsEndQuietly)
{
    conversion c;
    write_file(c.folder / "tabulix.ini", "count 1\n");
    // The first run has no argument at all, the second the folder without a file name. Both end
    // with exit code 0 and leave the folder as it was, so a caller cannot tell them from success
    // by the code.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {c.folder.path()}}) {
        const auto result = run_tool("tabread", args, c.folder.path());
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(c.folder.files(), std::vector<std::string>{"tabulix.ini"});
    }
}

TEST(Tabread, OutputThatCannotBeCreated)
{
    conversion c;
    // A folder that has the table's name keeps the program from creating the file there.
    std::filesystem::create_directory(c.folder / "tabread.htm");
    const auto result = c.run("Text\n" + measurement_line("   1", "  10.000", "  10.012"));
    EXPECT_EQ(result.exit_code, 1);
    // The number is already printed when the table fails, so output on standard output does not
    // mean success; the exit code does.
    EXPECT_EQ(result.out, console("0000\n"));
    EXPECT_NE(result.err.find("tabread.htm"), std::string::npos);
    // The list also shows that no partly written file under another name is left behind.
    EXPECT_EQ(c.folder.files(), (std::vector<std::string>{"P0815.txt", "tabread.htm"}));
}

TEST(Tabread, NamedSettingsFileThatCannotBeRead)
{
    conversion c;
    c.settings("number 1\n");
    // The tabulix.ini in the protocol's folder is readable but is not used in place of the named
    // file. The run fails and no table is written, though the number has been printed.
    const auto result =
        c.run("Text\n" + measurement_line("   1", "  10.000", "  10.012"), {"0", "0", c.folder / "no.ini"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, console("0000\n"));
    EXPECT_NE(result.err.find("no.ini"), std::string::npos);
    EXPECT_FALSE(test::exists(c.folder / "tabread.htm"));
}

TEST(Tabread, ReplacesAnEarlierTable)
{
    conversion c;
    c.settings("measurement 1\n");
    // The old text is longer than the new table, so a file overwritten in place without being
    // shortened would show its remains behind the closing tag.
    write_file(c.folder / "tabread.htm", "old table, longer than the new one .....................\n");
    c.run("Text\n" + measurement_line("   1", "  10.000", "  10.012"));
    EXPECT_EQ(c.html(), crlf("<table>\n<tr><td>1</td></tr>\n</table>\n"));
    EXPECT_EQ(c.folder.files(), (std::vector<std::string>{"P0815.txt", "tabread.htm", "tabulix.ini"}));
}

}  // namespace
}  // namespace tabulix::tabread

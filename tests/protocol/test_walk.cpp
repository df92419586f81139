/*
 * Builds small measurement protocols in temporary files and checks how the protocol number is
 * found and what the walk over the lines reports. The line builders set each field at a fixed
 * column, so a test only names the values it cares about. Protocol number tests compare the text
 * and one of three outcomes. Walk tests run through one harness that turns the callbacks into
 * event strings, so that order and content are compared together.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "columns.h"
#include "platform/textfile.h"
#include "protocol/walk.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::cell;
using test::layout;

// A text whose last character stands in column `end`.
cell ending_at(int end, std::string_view text) { return {end - static_cast<int>(text.size()) + 1, text}; }

// A measurement line: number in columns 1-4, nominal ending in 20, upper and
// lower tolerance ending in 43 and 60, actual value in 75, deviation in 91,
// amount out of tolerance in 112.
std::string measurement(std::string_view number, std::string_view nominal, std::string_view value,
                        std::string_view up_tol = "0.020", std::string_view low_tol = "-0.020",
                        std::string_view diff = "0.000", std::string_view out_tol = "0.000")
{
    // Number fields are placed by their last column: "10.000" ending in 20 starts at 20 - 6 + 1 =
    // 15. An empty number becomes an empty cell at column 5, which is how the tests make an
    // unnumbered measurement line.
    return layout({ending_at(4, number),
                   {6, "Durchm"},
                   ending_at(20, nominal),
                   ending_at(43, up_tol),
                   ending_at(60, low_tol),
                   ending_at(75, value),
                   ending_at(91, diff),
                   ending_at(112, out_tol)});
}

// An element line: number in columns 1-4, a word from 6, the text from 77.
std::string element(std::string_view number, std::string_view text)
{
    return layout({ending_at(4, number), {6, "Kreis"}, {77, text}});
}

// A range line: a word from column 6, the referenced element ending in 43,
// a second one in 60, the range value ending in 75.
std::string range(std::string_view referenced, std::string_view value)
{
    // The fixed 9 is there to be ignored: the expected rows show only the element ending in column
    // 43 and never a 9 from column 60.
    return layout({{6, "Abstand"}, ending_at(43, referenced), ending_at(60, "9"), ending_at(75, value)});
}

// Joins texts by appending (GCC 12 warns falsely on "literal" + string).
template <typename... Parts>
std::string cat(const Parts&... parts)
{
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

// Puts nothing between the entries, so each one has to bring its own line end.
std::string join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line;
    return text;
}

struct number_case {
    const char* name;
    std::vector<std::string> lines;
    const char* expected;
    int result;  // 1: found (1 or more), 0, -1
};

TEST(ProtocolNumber, FromTheFirstTwoMeasurementLines)
{
    const std::vector<std::string> text_lines(97, "Text\n");
    std::vector<std::string> late_second = {element("12", "Bohrung"), measurement("1", "10.000", "10.012")};
    late_second.insert(late_second.end(), text_lines.begin(), text_lines.end());
    late_second.push_back(element("12", "Bohrung"));
    late_second.push_back(measurement("2", "10.000", "10.012"));
    std::vector<std::string> too_late_second = late_second;
    // One more text line makes the second measurement line the 100th of its search. The search
    // gives up, but the first line is known, so the result is still found, with that line's own
    // number 0001.
    too_late_second.insert(too_late_second.begin() + 2, "Text\n");

    std::vector<std::string> first_at_99(98, "Text\n");
    first_at_99.push_back(measurement("3", "10.000", "10.012"));
    std::vector<std::string> first_at_100(99, "Text\n");
    first_at_100.push_back(measurement("3", "10.000", "10.012"));

    const number_case cases[] = {
        {"element line before the first",
         {element("5", "Abcd"), measurement("1", "1.000", "1.000"), measurement("2", "1.000", "1.000")},
         "0001",
         1},
        {"text line before the first",
         {"Text\n", measurement("1", "1.000", "1.000"), measurement("2", "1.000", "1.000")},
         "0000",
         1},
        {"same element before both, same numbers",
         {element("17", "Abcd"), measurement("17", "1.000", "1.000"), element("17", "Abcd"),
          measurement("17", "1.000", "1.000")},
         "0017",
         1},
        {"same element before both, different numbers",
         {element("17", "Abcd"), measurement("1", "1.000", "1.000"), element("17", "Abcd"),
          measurement("2", "1.000", "1.000")},
         "0017",
         1},
        {"negative number",
         {element("-5", "Abcd"), measurement("1", "1.000", "1.000"), element("-5", "Abcd"),
          measurement("2", "1.000", "1.000")},
         "00-5",
         1},
        {"a single measurement line", {"Text\n", measurement("7", "1.000", "1.000")}, "0000", 1},
        {"unnumbered measurement lines are skipped",
         {element("8", "Abcd"), measurement("", "1.000", "1.000"), measurement("3", "1.000", "1.000"),
          measurement("4", "1.000", "1.000")},
         "0000",
         1},
        {"angle line",
         {element("6", "Abcd"), layout({{1, "   9"}, {12, "  1\26023'45"}, {67, "  1\26023'46"}}),
          measurement("10", "1.000", "1.000")},
         "0009",
         1},
        {"no measurement line", {"Text\n", element("5", "Abcd"), "\n"}, "", 0},
        {"empty protocol", {}, "", 0},
        {"first measurement line at line 99", first_at_99, "0000", 1},
        {"first measurement line at line 100", first_at_100, "", -1},
        {"second found at its 99th line", late_second, "0012", 1},
        {"second search gives up at its 100th line", too_late_second, "0001", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_folder folder;
        test::write_file(folder / "p.txt", test::crlf(join(c.lines)));
        // Rows without a result expect an empty number, so this start value proves that
        // protocol_number clears it.
        std::string number = "previous";
        const number_search result = protocol_number(number, folder / "p.txt");
        EXPECT_EQ(number, c.expected);
        // The table's results: 1 found, 0 the protocol ended, -1 the search gave up.
        EXPECT_EQ(result, c.result == 1   ? number_search::found
                          : c.result == 0 ? number_search::ended
                                          : number_search::gave_up);
    }
}

// A file that cannot be opened looks the same to the caller as a protocol without a measurement
// line: ended, with an empty number.
TEST(ProtocolNumber, MissingProtocolGivesTheEmptyText)
{
    test::temp_folder folder;
    std::string number = "previous";
    EXPECT_EQ(protocol_number(number, folder / "missing.txt"), number_search::ended);
    EXPECT_EQ(number, "");
}

// Runs the walk over a protocol and records what reaches the writers.
struct walk_record {
    // Header lines and rows share one list, so a test also sees their order relative to each
    // other.
    std::vector<std::string> events;
    long long lines = 0;
};

walk_record walk(std::string_view protocol_text, int header_lines, int write_unnumbered_rows,
                 char separator = decimal_comma)
{
    test::temp_folder folder;
    // The text is written as given; a test that wants CR LF line ends converts it first.
    test::write_file(folder / "p.txt", protocol_text);
    platform::text_reader protocol;
    EXPECT_TRUE(protocol.open(folder / "p.txt"));
    walk_record record;
    walk_settings settings;
    settings.header_lines = header_lines;
    settings.write_unnumbered_rows = write_unnumbered_rows;
    settings.separator = separator;
    // The callbacks hold references to locals of this function, so they may only run during the
    // walk_protocol call below.
    settings.header_line = [&](long long counter, std::string_view line) {
        record.events.push_back(cat("H", std::to_string(counter), " ", line));
    };
    // The brackets make it visible that an element text went through this callback, and went
    // through it once. A row before any element shows an empty text without brackets.
    settings.element_text = [](std::string& text) { text = cat("[", text, "]"); };
    // A row event lists count, element number and measurement number, then nominal, value, both
    // tolerances, deviation and amount out of tolerance, then the two ranges as element and value,
    // and last the element text. An empty element text leaves a blank at the end, which the
    // expected strings must contain.
    settings.row = [&](const protocol_row& row, const row_texts& t) {
        record.events.push_back(cat("R", std::to_string(row.count), " ", std::to_string(row.number), " ",
                                    std::to_string(row.measurement), " ", t.nominal, " ", t.value, " ", t.up_tol, " ",
                                    t.low_tol, " ", t.diff, " ", t.out_tol, " ", std::to_string(row.element1), " ",
                                    t.spannweite1, " ", std::to_string(row.element2), " ", t.spannweite2, " ",
                                    row.mass_named));
    };
    int handled = 0;
    // The counter must start at 1 and rise by one for each line handled; the last one must equal
    // the number walk_protocol returns.
    settings.line_handled = [&](long long counter) { EXPECT_EQ(counter, ++handled); };
    record.lines = walk_protocol(protocol, settings);
    // Tells a walk that reached the end from one that stopped on a read error.
    EXPECT_FALSE(protocol.failed());
    EXPECT_EQ(record.lines, handled);
    return record;
}

TEST(WalkProtocol, HeaderLinesElementsRangesAndRows)
{
    const std::string protocol = test::crlf(join({
        "Firma\n",                                                                   // 1
        "\n",                                                                        // 2
        measurement("1", "10.000", "10.012", "0.020", "-0.020", "0.012"),            // 3: before any element
        element("5", "Bohrung A1"),                                                  // 4
        "Teil 4711\n",                                                               // 5
        range("3", "0.012"),                                                         // 6
        range("4", "1.5"),                                                           // 7
        range("6", "2.0"),                                                           // 8: third of a run
        measurement("2", "-0.500", "-0.530", "0.020", "-0.020", "-0.030", "0.010"),  // 9
        measurement("", "1.000", "1.000"),                                           // 10: unnumbered
        measurement("-1", "1.000", "1.000"),                                         // 11: negative
        range("7", "0.25"),                                                          // 12: new run of one
        element("6", "X"),                                                           // 13: keeps ranges
        "Fusszeile\n",                                                               // 14: beyond the header
        measurement("3", "1.000", "1.000", "12.30000005", "-0.020", "3.14159265"),   // 15
    }));
    const walk_record r = walk(protocol, 13, 0);
    const std::vector<std::string> expected = {
        "H1 Firma\n",
        "H2 \n",
        "R1 0 1 10 10,012 0,02 -0,02 0,012 0 0 0 0 0 ",
        "H5 Teil 4711\n",
        "R2 5 2 -0,5 -0,53 0,02 -0,02 -0,03 0,01 3 0,012 4 1,5 [Bohrung A1]",
        "R3 6 3 1 1 12,3000001 -0,02 3,1415927 0 7 0,25 0 0 [X]",
    };
    EXPECT_EQ(r.events, expected);
    EXPECT_EQ(r.lines, 15);
}

// With the flag set, the line with a blank number gives a row with measurement 0, but the line
// numbered -1 still gives none; the value 1.001 shows which of the two arrived.
TEST(WalkProtocol, UnnumberedRowsOnlyWithTheFlag)
{
    const std::string protocol = join({measurement("", "1.000", "1.001"), measurement("-1", "1.000", "1.000")});
    EXPECT_EQ(walk(protocol, 21, 0).events, std::vector<std::string>{});
    EXPECT_EQ(walk(protocol, 21, 1, decimal_point).events,
              std::vector<std::string>{"R1 0 0 1 1.001 0.02 -0.02 0 0 0 0 0 0 "});
}

TEST(WalkProtocol, HeaderCountAndLinePieces)
{
    // With its line feed this line has 301 characters and is read in two pieces, of 254 and 47.
    // Each piece counts as a line, so the protocol has 5, and a header count of 3 ends before "b".
    const std::string long_line(300, 'x');
    const std::string protocol = join({"a\n", long_line + "\n", "b\n", "c"});
    const walk_record r = walk(protocol, 3, 0);
    const std::vector<std::string> expected = {
        "H1 a\n",
        cat("H2 ", long_line.substr(0, 254)),
        cat("H3 ", long_line.substr(254), "\n"),
    };
    EXPECT_EQ(r.events, expected);
    EXPECT_EQ(r.lines, 5);

    EXPECT_EQ(walk(protocol, 0, 0).events, std::vector<std::string>{});
    EXPECT_EQ(walk(protocol, 5, 0).events.back(), "H5 c");  // the last line without its line end
}

// Whether the text stops right there or one or two more line feeds follow, the last measurement
// line must be neither lost nor reported twice.
TEST(WalkProtocol, LastMeasurementLineGivesOneRow)
{
    for (const char* end : {"", "\n", "\n\n"}) {
        SCOPED_TRACE(testing::Message() << "ending '" << end << "'");
        std::string protocol = measurement("1", "1.000", "1.000");
        protocol += end;
        EXPECT_EQ(walk(test::crlf(protocol), 0, 0).events.size(), 1u);
    }
}

}  // namespace
}  // namespace tabulix

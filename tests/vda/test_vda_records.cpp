/*
 * Pins down the functions that work on single VDA records: padding and numbering a record, taking
 * element headers, point lines and point statements apart, printing coordinates and table rows,
 * and splitting a file into lines. Most tests run a list of cases through one function and put the
 * case into the failure message, so a wrong result can be placed. Expected values are written out
 * literally or built with plain string operations, not with the functions under test. Only the
 * reader test at the end touches the disk.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "vda/records.h"

namespace tabulix::vda {
namespace {

using test::temp_folder;
using test::write_file;

// The text padded with blanks to 72 columns.
std::string padded(std::string text)
{
    // resize would also cut a longer text, so this helper is used only for texts below 72
    // characters; the cases with 72 and 80 characters build their expected record without it.
    text.resize(72, ' ');
    return text;
}

TEST(FormatRecord, PadsToColumn72AndAppendsTheSequenceField)
{
    const std::string text37(37, 'x');
    const std::string text72(72, 'y');
    // Eight characters more than the text columns hold: the text is kept whole, so its sequence
    // field starts at column 81 instead of 73.
    const std::string text80(80, 'z');
    struct {
        const char* name;
        std::string text;
        int number;
        std::string expected;
    } const cases[] = {
        {"37 characters", text37, 1010, padded(text37) + "00001010"},
        {"empty text", "", 1000, padded("") + "00001000"},
        {"exactly 72 characters", text72, 1020, text72 + "00001020"},
        {"80 characters are never cut", text80, 1010, text80 + "00001010"},
        {"nine-digit number widens the field", "$$", 123456789, padded("$$") + "123456789"},
        {"small number", "A", 0, padded("A") + "00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_record(c.text, c.number), c.expected);
    }
}

TEST(RecordText, KeepsTheFirst72Characters)
{
    const std::string line = std::string(72, 'a') + "00001230";
    EXPECT_EQ(record_text(line), std::string(72, 'a'));
    // A line shorter than the text columns comes back at its own length, not padded.
    EXPECT_EQ(record_text("short"), "short");
}

TEST(ElementHeader, ReadsKindNumberCountAndNamePrefix)
{
    // The number is the run of digits right after the kind's letter, so M4x gives 4, and one too
    // large for an int is held at 2147483647. The prefix is whatever stands before that letter. In
    // "N1 = MDI" the first M is that of the keyword itself: the prefix becomes "N1 = " and, as no
    // digit follows, the number 0.
    struct {
        std::string_view line;
        element_kind kind;
        int number;
        int count;
        std::string_view prefix;
    } const cases[] = {
        {"M100 = MDI / 5,", element_kind::mdi, 100, 5, ""},
        {"P7 = PSET / 3,", element_kind::pset, 7, 3, ""},
        {"   M12 = MDI /  44,                                                     00001100", element_kind::mdi, 12, 44,
         "   "},
        {"XM3 = MDI / 2,", element_kind::mdi, 3, 2, "X"},
        {"M = MDI / 2,", element_kind::mdi, 0, 2, ""},  // no digit after the letter
        {"M0 = MDI / 0,", element_kind::mdi, 0, 0, ""},
        {"P12345 = PSET / 1,", element_kind::pset, 12345, 1, ""},
        {"M4x = MDI / 9", element_kind::mdi, 4, 9, ""},       // no comma after the count
        {"M5 = MDI /,", element_kind::mdi, 5, 0, ""},         // no count
        {"M6 = MDI / -3,", element_kind::mdi, 6, 0, ""},      // a sign is no count
        {"N1 = MDI / 2,", element_kind::mdi, 0, 2, "N1 = "},  // the keyword's own letter
        {"M99999999999 = MDI / 1,", element_kind::mdi, 2147483647, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Only a recognised header is parsed; the assertion ends the whole test at the first line
        // that is not one.
        ASSERT_TRUE(is_element_header(c.line));
        element_header h = parse_element_header(c.line);
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.number, c.number);
        EXPECT_EQ(h.point_count, c.count);
        EXPECT_EQ(h.name_prefix, c.prefix);
    }
}

TEST(ElementHeader, RecognisedByTheKeywordWithOneBlankBeforeTheSlash)
{
    // The match is exact: capitals, one blank, then the slash. With no blank, two blanks or small
    // letters the line is no header.
    EXPECT_TRUE(is_element_header("M1 = MDI / 3,"));
    EXPECT_TRUE(is_element_header("P1 = PSET / 3,"));
    EXPECT_FALSE(is_element_header("M1 = MDI/ 3,"));
    EXPECT_FALSE(is_element_header("M1 = MDI  / 3,"));
    EXPECT_FALSE(is_element_header("m1 = mdi / 3,"));
    // A POINT line is no element header although its name begins with P. It has its own check,
    // which is as strict about the blank.
    EXPECT_FALSE(is_element_header("P1 = POINT / 1,2,3"));
    EXPECT_TRUE(holds_point_statement("P1 = POINT / 1,2,3"));
    EXPECT_FALSE(holds_point_statement("P1 = POINT/ 1,2,3"));
}

TEST(PointLine, ReadsTheLeadingNumberOfEachField)
{
    // A number ends at the first character that cannot belong to it. In the last PSET point the
    // third field therefore gives 100.0, and the digits of the sequence field behind the blanks
    // are not taken in.
    struct {
        const char* name;
        std::string_view line;
        element_kind kind;
        // Members left out of the braces are zero, so {1, 2, 3} also checks that a PSET point has
        // a zero vector.
        vda_point expected;
    } const cases[] = {
        {"PSET point with trailing comma",
         "     12.3456,    -0.5000,   100.0000,",
         element_kind::pset,
         {12.3456, -0.5, 100.0}},
        {"last PSET point with sequence field",
         "     12.3456,    -0.5000,   100.0000                                    00001040",
         element_kind::pset,
         {12.3456, -0.5, 100.0}},
        {"MDI point: vector from fields 4-6, a seventh ignored",
         "1.5,2.5,3.5,0.0,-0.7071,0.7071,99.0",
         element_kind::mdi,
         {1.5, 2.5, 3.5, 0.0, -0.7071, 0.7071}},
        {"PSET reads no vector", "1,2,3,4,5,6", element_kind::pset, {1, 2, 3}},
        {"exponent and sign", " +1.0E2, -2.5e-1, .5", element_kind::pset, {100.0, -0.25, 0.5}},
        {"missing fields read as 0", "7.0,", element_kind::mdi, {7.0}},
        {"field without a number reads as 0", "abc, 2.0,x3", element_kind::pset, {0.0, 2.0, 0.0}},
        {"empty line", "", element_kind::mdi, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vda_point p = parse_point_line(c.line, c.kind);
        EXPECT_DOUBLE_EQ(p.x, c.expected.x);
        EXPECT_DOUBLE_EQ(p.y, c.expected.y);
        EXPECT_DOUBLE_EQ(p.z, c.expected.z);
        EXPECT_DOUBLE_EQ(p.i, c.expected.i);
        EXPECT_DOUBLE_EQ(p.j, c.expected.j);
        EXPECT_DOUBLE_EQ(p.k, c.expected.k);
    }
}

TEST(PointStatement, ReadsElementAndPointFromTheNameAndTheCoordinates)
{
    // An element without an E part is 0, as in P5, and a P without digits gives point 0.
    // Coordinates left empty between commas read as 0.
    struct {
        std::string_view line;
        int element;
        int point;
        double x, y, z;
    } const cases[] = {
        {"E12P3 = POINT /    10.0000,   -20.5000,     0.1250                      00001020", 12, 3, 10.0, -20.5, 0.125},
        {"P5 = POINT / 1,2,3", 0, 5, 1, 2, 3},
        {"E100P17 = POINT / 1.5,,", 100, 17, 1.5, 0, 0},
        {"E7P = POINT / 1,2,3", 7, 0, 1, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        point_statement s = parse_point_statement(c.line);
        EXPECT_EQ(s.element, c.element);
        EXPECT_EQ(s.point, c.point);
        EXPECT_DOUBLE_EQ(s.point_values.x, c.x);
        EXPECT_DOUBLE_EQ(s.point_values.y, c.y);
        EXPECT_DOUBLE_EQ(s.point_values.z, c.z);
    }
}

TEST(Coordinate, FixedPointWithFourDecimalsInTenColumns)
{
    EXPECT_EQ(format_coordinate(12.3456), "   12.3456");
    EXPECT_EQ(format_coordinate(-0.5), "   -0.5000");
    // The fourth decimal is rounded, not cut, otherwise this would print as 0.0000.
    EXPECT_EQ(format_coordinate(0.00005), "    0.0001");
    EXPECT_EQ(format_coordinate(1234567.891), "1234567.8910");  // a wider value widens its field
}

TEST(PointTable, RowsWithDecimalCommaAndOptionalVector)
{
    // The table functions end their lines with a bare line feed; in the finished table files the
    // tool tests expect CR LF.
    EXPECT_EQ(point_table_head(),
              "<table>\n<tr><td>Element</td><td>Point</td><td>X</td><td>Y</td><td>Z</td>"
              "<td>vx</td><td>vy</td><td>vz</td></tr>\n");
    // Unlike format_coordinate, a table cell has no fixed number of decimals: 12.5 stays 12,5 and
    // 3 stays 3, while -0.70710678 is rounded to -0,7071068.
    EXPECT_EQ(point_table_row(100, 2, {12.5, -0.25, 3, 0, -0.70710678, 1}, true),
              "<tr><td>100</td><td>2</td><td>12,5</td><td>-0,25</td><td>3</td>"
              "<td>0</td><td>-0,7071068</td><td>1</td></tr>\n");
    // Without the vector its three cells are still written, but empty, so the row keeps the eight
    // columns of the head. The values 4, 5 and 6 are not shown.
    EXPECT_EQ(point_table_row(0, 5, {1, 2, 3, 4, 5, 6}, false),
              "<tr><td>0</td><td>5</td><td>1</td><td>2</td><td>3</td><td></td><td></td><td></td></tr>\n");
    EXPECT_EQ(point_table_end(), "</table>\n");
}

TEST(RecordReader, LinesWithoutLineEndsInPiecesOf254)
{
    const std::string long_line(300, 'a');
    const std::string full(254, 'b');
    // A line of 300 characters comes as pieces of 254 and 46, but a line end right after 254
    // characters must not add an empty piece. The octal escape \032 stops after three digits, so
    // the c behind it is a character of its own; \x1A would have swallowed it.
    struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    } const cases[] = {
        {"CR LF and LF", "one\r\ntwo\nthree", {"one", "two", "three"}},
        {"empty lines stay", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"longer line in pieces", long_line + "\r\nz\r\n", {std::string(254, 'a'), std::string(46, 'a'), "z"}},
        {"a line of exactly 254 characters is one line", full + "\r\n" + full + "\r\nz\r\n", {full, full, "z"}},
        {"exactly 254 characters at the end", full, {full}},
        {"Ctrl-Z ends the input", "a\r\nb\032c\r\n", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir;
        write_file(dir / "in.vda", c.bytes);
        record_reader reader;
        ASSERT_TRUE(reader.open(dir / "in.vda"));
        std::vector<std::string> lines;
        std::string line;
        // The return value alone tells the end of input, as an empty string is also what an empty
        // line gives.
        while (reader.read(line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.expected);
    }
}

}  // namespace
}  // namespace tabulix::vda

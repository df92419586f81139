/*
 * Pins down how protocol lines are told apart by what stands in fixed columns. Each test walks a
 * table of lines, hands every one to a single function and compares the returned number. Many rows
 * change one column of a line that otherwise matches, so a failing row points at the column rule
 * that moved. The last test covers classify_line, which has to settle on one kind even where a
 * line meets the rules of two.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "columns.h"
#include "protocol/classify.h"

namespace tabulix {
namespace {

using test::layout;

// Columns 1-4 number, 13-20 nominal value, 68-75 actual value.
std::string measurement(std::string_view nominal, std::string_view actual, std::string_view number = "   1")
{
    // With eight-character fields the actual value ends in column 75 and the line end stands in
    // 76. Columns 5-12 and 21-67 come out blank, so a row varies only the field it passes.
    return layout({{1, number}, {13, nominal}, {68, actual}});
}

// A point counts in columns 13-19, needs a digit before it unless it stands in 13, and digits
// after it through column 20. The search does not run from left to right: "1.2.3456" has points in
// 14 and 16 and passes because 16 is taken, with 3456 behind it. Taking 14 would fail on the
// second point.
TEST(IsMeasurementLine, NominalFieldShapes)
{
    struct {
        const char* name;
        std::string_view nominal;  // columns 13-20
        int expected;
    } const cases[] = {
        {"three decimals", "  10.000", 1},
        {"comma", "  10,000", 0},
        {"blanks after the point", "  10.0  ", 0},
        {"five decimals", "10.00000", 1},
        {"seven decimals, point in 13", ".0000000", 1},
        {"one decimal, point in 19", " 12345.6", 1},
        {"point in 20 is no candidate", "1234567.", 0},
        {"no point", "   10000", 0},
        {"minus signs and blanks before the digit", "-- 1.000", 1},
        {"blank right before the point", "  1 .000", 0},
        {"minus right before the point", "  1-.000", 0},
        {"letter in the integer part", " a10.000", 0},
        {"earlier point in the integer part", "1.2.3456", 1},
        // 16 is the first point found; it fails (18 is no digit) and 18 is not tried.
        {"first point found decides", "  1.2.34", 0},
        {"negative", " -10.000", 1},
    };
    for (const auto& c : cases) {
        // Puts the row's name into a failure message; EXPECT instead of ASSERT lets the remaining
        // rows run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_measurement_line(measurement(c.nominal, "  10.012")), c.expected);
    }
}

// The point rule of the nominal field, moved to columns 68-75. The nominal value stays valid, so a
// 0 can only come from the actual value.
TEST(IsMeasurementLine, ActualFieldShapes)
{
    struct {
        const char* name;
        std::string_view actual;  // columns 68-75
        int expected;
    } const cases[] = {
        {"three decimals", "  10.012", 1},
        {"five decimals", "10.01234", 1},
        {"point in 68", ".0123456", 1},
        {"point in 74", " 12345.6", 1},
        {"blank at the end", "  10.01 ", 0},
        {"comma", "  10,012", 0},
        {"letter in the integer part", "x 10.012", 0},
        {"first point found decides", "  1.2.34", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_measurement_line(measurement("  10.000", c.actual)), c.expected);
    }
}

// Column 75 must hold the last digit. With the actual value moved to 67 it ends in 74, so the line
// end lands in 75 and is no digit; without a line end column 75 does not exist.
TEST(IsMeasurementLine, PrefixAndLength)
{
    struct {
        const char* name;
        // Owns its text: layout returns a temporary string, which a string_view stored here would
        // outlive.
        std::string line;
        int expected;
    } const cases[] = {
        {"numbered", measurement("  10.000", "  10.012"), 1},
        {"blank number", measurement("  10.000", "  10.012", "    "), 1},
        {"negative number", measurement("  10.000", "  10.012", "  -1"), 1},
        {"letter in the number", measurement("  10.000", "  10.012", "  1A"), 0},
        {"column 5 not blank", layout({{1, "   12"}, {13, "  10.000"}, {68, "  10.012"}}), 0},
        {"word before the nominal value", layout({{1, "   1"}, {6, "Abcdef"}, {13, "  10.000"}, {68, "  10.012"}}), 1},
        {"anything in the tolerance columns",
         layout({{1, "   1"}, {13, "  10.000"}, {21, "xx,yy:zz--##"}, {68, "  10.012"}}), 1},
        {"75 characters without line end", layout({{1, "   1"}, {13, "  10.000"}, {68, "  10.012"}}, ""), 1},
        {"74 characters plus line end", layout({{1, "   1"}, {13, "  10.000"}, {67, "  10.012"}}), 0},
        {"74 characters without line end", layout({{1, "   1"}, {13, "  10.000"}, {67, "  10.012"}}, ""), 0},
        {"empty", "", 0},
        {"line end only", "\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_measurement_line(c.line), c.expected);
    }
}

// A point in column 74 selects form 2, and the nominal field must then fit that form too. Form 1
// has its degree signs in 15 and 70, form 2 in 13 and 68. With "1\26023'4.56" from column 67 the
// point falls in 73, so form 2 is out, and form 1 fails because column 70 holds the 3.
TEST(AngleLineForm, Forms)
{
    struct {
        const char* name;
        // An octal escape ends after three digits, so \26023 is the degree sign followed by 23;
        // \xB023 would draw the digits into the escape.
        std::string line;
        int expected;
    } const cases[] = {
        {"whole seconds", layout({{1, "   1"}, {12, "  1\26023'45"}, {67, "  1\26023'46"}}), 1},
        {"negative degrees", layout({{1, "   1"}, {12, "-12\26030'00"}, {67, "-12\26030'00"}}), 1},
        {"three-digit degrees", layout({{1, "   1"}, {12, "123\26030'00"}, {67, "359\26059'59"}}), 1},
        {"seconds with a decimal", layout({{1, "   1"}, {12, "1\26023'45.6"}, {67, "1\26023'45.6"}}), 2},
        {"column 19 untested in form 2", layout({{1, "   1"}, {12, "1\26023'45x6"}, {67, "1\26023'45.6"}}), 2},
        {"further fields after column 75",
         layout({{1, "   1"}, {12, "1\26023'45.6"}, {67, "1\26023'45.6"}, {76, " 0.012"}}), 2},
        {"point in column 73", layout({{1, "   1"}, {12, "1\26023'4.56"}, {67, "1\26023'4.56"}}), 0},
        {"column before the degree digit untested in form 2",
         layout({{1, "   1"}, {11, "12\26023'45.6"}, {66, "12\26023'45.6"}}), 2},
        {"other byte for the degree sign", layout({{1, "   1"}, {12, "  1\27223'45"}, {67, "  1\27223'45"}}), 0},
        {"double quote for the apostrophe", layout({{1, "   1"}, {12, "  1\26023\"45"}, {67, "  1\26023\"45"}}), 0},
        {"nominal value decimal", layout({{1, "   1"}, {13, "  10.000"}, {67, "  1\26023'46"}}), 0},
        {"column 74 decides the form of both fields", layout({{1, "   1"}, {12, "  1\26023'45"}, {67, "1\26023'45.6"}}),
         0},
        {"blank number", layout({{1, "    "}, {12, "  1\26023'45"}, {67, "  1\26023'46"}}), 1},
        {"column 5 not blank", layout({{1, "    1"}, {12, "  1\26023'45"}, {67, "  1\26023'46"}}), 0},
        {"74 characters plus line end", layout({{1, "   1"}, {12, "  1\26023'45"}, {66, "  1\26023'46"}}), 0},
        {"decimal line", measurement("  10.000", "  10.012"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(angle_line_form(c.line), c.expected);
    }
}

// Column 4 needs a digit, column 5 a blank, and columns 6-9 the start of a word. In "   1 Ab\n"
// the line end stands in 8 and nothing in 9, and both pass; in "   1\n" the line end falls in 5,
// where only a blank will do.
TEST(IsElementLine, Shapes)
{
    struct {
        const char* name;
        std::string line;
        int expected;
    } const cases[] = {
        {"number and word", "  12 Abcd\n", 1},
        {"four-digit number", "1234 Kreis\n", 1},
        {"minus in the number columns", "-  1 Abcd\n", 1},
        {"blank in column 4", "  1  Abcd\n", 0},
        {"point in column 8", "   1 Ab.d\n", 0},
        {"digit in column 9", "   1 Abc1\n", 0},
        {"blank in column 7", "   1 A bcd\n", 0},
        {"word starting with minus", "   1 -abc\n", 1},
        {"line end and end of text count as text", "   1 Ab\n", 1},
        {"last line without line end", "   1 Ab", 1},
        {"number only", "   1\n", 0},
        {"tab in column 5", "   1\tAbcd\n", 0},
        {"letter in the number columns", "a  1 Abcd\n", 0},
        {"long line", layout({{1, "   7"}, {6, "Ebene"}, {77, "Ebene 7"}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_element_line(c.line), c.expected);
    }
}

// Columns 43 and 60 hold the last character of the two element numbers and may not be blank,
// though 60 may be a minus. The value's point is sought from 68 on: ".01234567" at 67 fails, while
// "1.0123456" at 67 has its point in 68 and passes.
TEST(IsRangeLine, Shapes)
{
    struct {
        const char* name;
        std::string line;
        int expected;
    } const cases[] = {
        {"both elements", layout({{6, "Spannweite"}, {40, "   1"}, {57, "   2"}, {68, "   0.012"}}), 1},
        {"minus in column 60", layout({{6, "Spannweite"}, {40, "   1"}, {57, "   -"}, {68, "   0.012"}}), 1},
        {"blank column 60", layout({{6, "Spannweite"}, {40, "   1"}, {68, "   0.012"}}), 0},
        {"blank column 43", layout({{6, "Spannweite"}, {40, "  1 "}, {57, "   2"}, {68, "   0.012"}}), 0},
        {"point in column 67 is no candidate", layout({{6, "Spannweite"}, {43, "1"}, {60, "2"}, {67, ".01234567"}}), 0},
        {"point in column 68 after a digit", layout({{6, "Spannweite"}, {43, "1"}, {60, "2"}, {67, "1.0123456"}}), 1},
        {"blank in column 75", layout({{6, "Spannweite"}, {43, "1"}, {60, "2"}, {67, "   0.012 "}}), 0},
        {"character in column 5", layout({{5, "xSpannweite"}, {43, "1"}, {60, "2"}, {68, "   0.012"}}), 0},
        {"point in column 8", layout({{6, "Sp.nnweite"}, {43, "1"}, {60, "2"}, {68, "   0.012"}}), 0},
        {"74 characters plus line end", layout({{6, "Spannweite"}, {43, "1"}, {60, "2"}, {67, "   0.012"}}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_range_line(c.line), c.expected);
    }
}

// With a number, "Abcd" in columns 6-9 and both values in place, a line is an element line and a
// measurement at once, and measurement must win. The line with the comma has no word in 6-9 to
// fall back on, so it ends as line_other.
TEST(ClassifyLine, HighestMatchingKind)
{
    struct {
        const char* name;
        std::string line;
        line_kind expected;
    } const cases[] = {
        {"measurement", measurement("  10.000", "  10.012"), line_measurement},
        {"comma in nominal value", measurement("  10,000", "  10.012"), line_other},
        {"angle", layout({{1, "   1"}, {12, "  1\26023'45"}, {67, "  1\26023'46"}}), line_measurement},
        {"angle with point in column 73", layout({{1, "   1"}, {12, "1\26023'4.56"}, {67, "1\26023'4.56"}}),
         line_other},
        {"element", "  12 Abcd\n", line_element},
        {"range", layout({{6, "Spannweite"}, {43, "1"}, {60, "2"}, {68, "   0.012"}}), line_range},
        {"measurement that is also an element line",
         layout({{1, "   1"}, {6, "Abcd"}, {13, "  10.000"}, {68, "  10.012"}}), line_measurement},
        {"74 characters plus line end", layout({{1, "   1"}, {13, "  10.000"}, {67, "  10.012"}}), line_other},
        {"header text", "Measurement protocol\n", line_other},
        {"blank line", "\n", line_other},
        {"empty", "", line_other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify_line(c.line), c.expected);
    }
}

}  // namespace
}  // namespace tabulix

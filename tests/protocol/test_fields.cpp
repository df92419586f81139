/*
 * Checks how numbers, angles and texts are cut out of protocol lines by column. The tests start
 * with single fields and tokens, go on to the readers that first decide whether a line is of their
 * kind and then fill several values, and end with generated lines passed to the whole set. Output
 * arguments are preset to recognisable content, which shows whether a reader wrote them or left
 * them alone. Columns are 1-based and ranges include both ends.
 */
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "columns.h"
#include "protocol/classify.h"
#include "protocol/fields.h"
#include "protocol/text.h"

namespace tabulix {
namespace {

using test::layout;

// Angles are compared in decimal degrees, so one minute is 1/60 and one second 1/3600.
constexpr double minute = 1.0 / 60.0;
constexpr double second = 1.0 / 3600.0;

// Short lines are read as far as they go: "12\n" gives 12 although columns 3 and 4 hold no digits.
// A blank number and an empty line both give 0, so 0 cannot be told from a missing number.
TEST(LineNumber, ColumnsOneToFour)
{
    struct {
        std::string_view line;
        int expected;
    } const cases[] = {
        {"   1 x\n", 1},  {"1234 x\n", 1234},
        {"  -1 x\n", -1}, {"     x\n", 0},
        {"  1234\n", 12},  // column 5 is not part of the number
        {"12\n", 12},     {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.line << "'");
        EXPECT_EQ(line_number(c.line), c.expected);
    }
}

// The token is the one that ends in column b, so a blank there gives 0: "10.0" in 13-16 is not
// found by the range 13-20. The line must reach column b, with the line end counting as a
// character: with range 28-43, "0.020" in 38-42 plus a line end in 43 is read, while a line of 42
// characters gives 0. A 17-character number in 27-43 keeps its minus sign in column 27, although
// the range starts at 28.
TEST(FieldValue, LastBlankDelimitedTokenOfTheColumns)
{
    struct {
        const char* name;
        std::string line;
        int a, b;
        double expected;
    } const cases[] = {
        {"word before the number", layout({{1, "   1 Abcdef   10.000"}}), 6, 20, 10.0},
        {"two numbers: the last one counts", layout({{1, "   1"}, {10, "1.5  10.000"}}), 6, 20, 10.0},
        {"number filling the range", layout({{1, "   1"}, {28, "1234567890.12345"}}), 28, 43, 1234567890.12345},
        {"without a blank the token starts one column early", layout({{1, "   1"}, {27, "-1234567890.12345"}}), 28, 43,
         -1234567890.12345},
        {"left-aligned value", layout({{1, "   1"}, {13, "10.0"}, {30, "x"}}), 13, 20, 0.0},
        {"negative value", layout({{1, "   1"}, {54, "-0.010"}}), 45, 60, -0.010},
        {"neighbour spilling in", layout({{1, "   1"}, {42, "0.02000"}, {55, "-0.010"}}), 45, 60, -0.010},
        {"blank field", layout({{1, "   1"}, {70, "x"}}), 45, 60, 0.0},
        {"comma ends the number", layout({{1, "   1"}, {15, "10,500"}}), 6, 20, 10.0},
        {"line one column short", layout({{1, "   1"}, {36, "0.020"}}, "\n").substr(0, 41) + "\n", 28, 43, 0.0},
        {"line end in the last column", layout({{1, "   1"}, {38, "0.020"}}), 28, 43, 0.02},
        {"empty line", "", 1, 4, 0.0},
        {"range starting in column 1", "12.5\n", 1, 4, 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(field_value(c.line, c.a, c.b), c.expected);
    }
}

// Every token shape (tokens fit the 16 columns 28-43) gives exactly the value of the general conversion of the
// token, bit for bit: short plain numbers and everything else alike.
TEST(FieldValue, SameValueAsTheGeneralConversionOfTheToken)
{
    // The list mixes plain decimals with exponents, stray signs, second points and digit counts at
    // the limit of a double. 9007199254740993 is 2^53 + 1, which a double cannot hold, so the
    // rounding has to agree as well.
    const std::string_view tokens[] = {
        "10.000",
        "-0.000",
        "+2.5",
        ".5",
        "5.",
        "-.25",
        "0.1234567",
        "123456789012345",
        "1.23456789012345",
        "123456.789012345",
        "9999999999999999",  // 15 and 16 digits
        "1.5e3",
        "1E-2",
        "12-3",
        "1.2.3",
        "-",
        ".",
        "x1.5",
        "1\t2.5",
        "0.3000000000004",
        "9007199254740993",
        // 17 characters: the token's first character stands in column 27.
        "-123456789.012345",
        "1234567890.123456",
        ".12345678901234",
        "+1.5",
        "-+5",
        "5-",
        "1.",
        "..5",
        "0000000000000001",
        "-0.000",
    };
    for (std::string_view token : tokens) {
        SCOPED_TRACE(testing::Message() << "'" << token << "'");
        // Right-aligns the token so that it ends in column 43: six characters start in 38,
        // seventeen in 27.
        const std::string line = layout({{1, "   1"}, {44 - static_cast<int>(token.size()), token}});
        std::string spaced = " ";
        spaced += token;
        const double expected = text_to_double(spaced);
        const double got = field_value(line, 28, 43);
        // Comparing the bits tells -0.0 from 0.0, which compare equal as doubles; "-0.000" has to
        // keep its sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << got;
        const double decimal = decimal_field_value(line, 28, 43);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(decimal), std::bit_cast<std::uint64_t>(expected)) << decimal;
    }
}

// The form is a property of the whole line, found from its nominal and actual fields, and then
// applies to the tolerance columns too. The same range 28-43 that holds a decimal in other lines
// is therefore read as degrees, minutes and seconds here.
TEST(FieldValue, AngleLineReadsEveryFieldAsAngle)
{
    const std::string form1 = layout({{1, "   1"}, {12, "  1\26023'45"}, {37, "0\26001'00"}, {67, "  1\26023'46"}});
    ASSERT_EQ(angle_line_form(form1), 1);
    EXPECT_DOUBLE_EQ(field_value(form1, 28, 43), minute);
    EXPECT_DOUBLE_EQ(field_value(form1, 6, 20), 1 + 23 * minute + 45 * second);

    // The same tolerance text in a form-2 line is read with the form-2 pattern;
    // it is too short for it and reads as 0.
    const std::string form2 = layout({{1, "   1"}, {12, "1\26023'45.6"}, {37, "0\26001'00"}, {67, "1\26023'45.6"}});
    // Stops the test if the line is not form 2, since the values below would then prove nothing.
    // The tolerance text has seven characters, but the form-2 pattern needs at least nine, as in
    // 1\26023'45.6.
    ASSERT_EQ(angle_line_form(form2), 2);
    EXPECT_DOUBLE_EQ(field_value(form2, 28, 43), 0.0);
    EXPECT_DOUBLE_EQ(field_value(form2, 62, 75), 1 + 23 * minute + 45.6 * second);
}

// The sign has to be taken from the text and not from the degree number, because -0 degrees as an
// integer loses it: "-0\26030'00" is -0.5. It applies to the whole angle, so -12 degrees 30
// minutes is -12.5 and not -11.5. The second argument is the number of decimals in the seconds,
// and a token shorter than the matching pattern gives 0. Example with one decimal: 1 + 23/60 +
// 45.6/3600 = 1.396.
TEST(ParseAngle, DegreesMinutesSeconds)
{
    struct {
        std::string_view token;
        int decimals;
        double expected;
    } const cases[] = {
        {" 1\26023'45", 0, 1 + 23 * minute + 45 * second},
        {" -12\26030'00", 0, -12.5},
        {" -0\26030'00", 0, -0.5},  // the sign of a zero degree value
        {" 0\26030'00", 0, 0.5},
        {" -0\26000'36", 0, -0.01},
        {"123\26000'36", 0, 123.01},
        {" 1\26023'45.6", 1, 1.396},
        {" -1\26023'45.6", 1, -1.396},
        {" -0\26000'03.6", 1, -0.001},
        {"5\26030'00", 0, 5.5},  // shortest token: one degree digit
        {"-5\26030'00", 0, -5.5},
        {"\26030'00", 0, 0.0},   // no degree digit
        {"0\26001'00", 1, 0.0},  // shorter than the form-2 pattern
        {" ", 0, 0.0},
        {"", 1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.token << "' decimals " << c.decimals);
        EXPECT_NEAR(parse_angle(c.token, c.decimals), c.expected, 1e-12);
    }
}

// -99 marks a value that was not written. No line in these tests contains it, and a field read as
// blank gives 0, so the two outcomes stay distinct.
struct measurement_values {
    double nominal = -99, up_tol = -99, low_tol = -99, value = -99, diff = -99, out_tol = -99;
};

// Passes the members by reference in the order read_measurement expects; swapping two of them
// would compile without complaint, as all six are double. Returns the line number.
int read(std::string_view line, measurement_values& v)
{
    return read_measurement(line, v.nominal, v.up_tol, v.low_tol, v.value, v.diff, v.out_tol);
}

// Each value ends in the last column of its range, for example 0.020 in 39-43 and -0.010 in 55-60.
// "Durchm." lies inside the nominal range 6-20 and must be passed over in favour of the number
// behind it.
TEST(ReadMeasurement, DecimalLine)
{
    // number 1-4, nominal 6-20, up_tol 28-43, low_tol 45-60, value 62-75,
    // diff 77-91, out_tol 100-112
    const std::string line = layout({{1, "  12"},
                                     {6, "Durchm."},
                                     {13, "  10.000"},
                                     {39, "0.020"},
                                     {55, "-0.010"},
                                     {68, "  10.032"},
                                     {87, "0.032"},
                                     {108, "0.012"}});
    measurement_values v;
    EXPECT_EQ(read(line, v), 12);
    EXPECT_DOUBLE_EQ(v.nominal, 10.0);
    EXPECT_DOUBLE_EQ(v.up_tol, 0.02);
    EXPECT_DOUBLE_EQ(v.low_tol, -0.01);
    EXPECT_DOUBLE_EQ(v.value, 10.032);
    EXPECT_DOUBLE_EQ(v.diff, 0.032);
    EXPECT_DOUBLE_EQ(v.out_tol, 0.012);
}

// Once a line counts as a measurement all six values are written, and columns it does not reach
// give 0 instead of keeping the old content.
TEST(ReadMeasurement, ShortLineAndNumbers)
{
    // Ends in column 91: no out_tol column.
    const std::string short_line =
        layout({{1, "  -1"}, {13, "  10.000"}, {39, "0.020"}, {55, "-0.010"}, {68, "   9.995"}, {86, "-0.005"}});
    measurement_values v;
    EXPECT_EQ(read(short_line, v), -1);
    EXPECT_DOUBLE_EQ(v.nominal, 10.0);
    EXPECT_DOUBLE_EQ(v.value, 9.995);
    EXPECT_DOUBLE_EQ(v.diff, -0.005);
    EXPECT_DOUBLE_EQ(v.out_tol, 0.0);

    // Blank number: the values are read, the number is 0.
    measurement_values blank;
    // Returns 0 although the values were read, so a caller cannot take 0 alone as a sign that the
    // line was no measurement.
    EXPECT_EQ(read(layout({{13, "  10.000"}, {68, "  10.012"}}), blank), 0);
    EXPECT_DOUBLE_EQ(blank.value, 10.012);
    EXPECT_DOUBLE_EQ(blank.up_tol, 0.0);
}

// The signs of up to three fields sit on zero degrees, as in the difference -0\26000'36, which is
// -0.01. The actual value is -12 - 30/60 - 36/3600 = -12.51.
TEST(ReadMeasurement, AngleLines)
{
    const std::string form1 = layout({{1, "   3"},
                                      {12, "-12\26030'00"},
                                      {37, "0\26001'00"},
                                      {53, "-0\26001'00"},
                                      {67, "-12\26030'36"},
                                      {84, "-0\26000'36"},
                                      {106, "0\26000'00"}});
    measurement_values v;
    EXPECT_EQ(read(form1, v), 3);
    EXPECT_NEAR(v.nominal, -12.5, 1e-12);
    EXPECT_NEAR(v.up_tol, minute, 1e-12);
    EXPECT_NEAR(v.low_tol, -minute, 1e-12);
    EXPECT_NEAR(v.value, -12.51, 1e-12);
    EXPECT_NEAR(v.diff, -0.01, 1e-12);
    EXPECT_NEAR(v.out_tol, 0.0, 1e-12);

    // In form 2 the tolerance must be written with a decimal as well: 0\26000'10.8 fills columns
    // 35-43 and gives 10.8/3600 = 0.003.
    const std::string form2 = layout({{1, "   4"}, {12, "1\26023'45.6"}, {35, "0\26000'10.8"}, {67, "1\26023'46.0"}});
    measurement_values w;
    EXPECT_EQ(read(form2, w), 4);
    EXPECT_NEAR(w.nominal, 1.396, 1e-12);
    EXPECT_NEAR(w.up_tol, 0.003, 1e-12);
    EXPECT_NEAR(w.low_tol, 0.0, 1e-12);  // blank field
    EXPECT_NEAR(w.value, 1 + 23 * minute + 46 * second, 1e-12);
}

// A line of another kind must be turned down before the first value is written, so the caller's
// values survive. The third line misses being a measurement by one column.
TEST(ReadMeasurement, OtherLinesLeaveTheValues)
{
    const std::string lines[] = {
        "  12 Abcd\n",
        layout({{6, "Spannweite"}, {43, "1"}, {60, "2"}, {68, "   0.012"}}),
        layout({{1, "   1"}, {13, "  10.000"}, {67, "  10.012"}}),  // 74 characters plus line end
        "",
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        measurement_values v;
        EXPECT_EQ(read(line, v), 0);
        // Exact comparison is right here: -99 is held exactly and must come back untouched.
        EXPECT_EQ(v.nominal, -99);
        EXPECT_EQ(v.up_tol, -99);
        EXPECT_EQ(v.low_tol, -99);
        EXPECT_EQ(v.value, -99);
        EXPECT_EQ(v.diff, -99);
        EXPECT_EQ(v.out_tol, -99);
    }
}

// The kind decides before the number is read: the measurement line carries number 1 in the same
// columns and still gives 0.
TEST(ReadElement, NumberOfElementLinesOnly)
{
    struct {
        const char* name;
        std::string line;
        int expected;
    } const cases[] = {
        {"element line", layout({{1, "  12"}, {6, "Kreis"}, {77, "Kreis 12"}}), 12},
        {"measurement line", layout({{1, "   1"}, {13, "  10.000"}, {68, "  10.012"}}), 0},
        {"range line", layout({{6, "Spannweite"}, {43, "1"}, {60, "2"}, {68, "   0.012"}}), 0},
        {"text line", "Protokoll\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_element(c.line), c.expected);
    }
}

// Returns the first element, 12 and not 13, and writes the range value only for a range line. A
// leading digit in column 67 belongs to the value, so "1.0123456" is read whole and not as
// .0123456.
TEST(ReadRange, ElementAndRangeValue)
{
    struct {
        const char* name;
        std::string line;
        int element;
        double range;
    } const cases[] = {
        {"range line", layout({{6, "Spannweite"}, {40, "  12"}, {57, "  13"}, {68, "   0.012"}}), 12, 0.012},
        {"no second element", layout({{6, "Spannweite"}, {40, "   7"}, {60, "-"}, {67, "1.0123456"}}), 7, 1.0123456},
        {"element line", "  12 Abcd\n", 0, -99},
        {"measurement line", layout({{1, "   1"}, {13, "  10.000"}, {68, "  10.012"}}), 0, -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must still be -99 after a line that is no range line.
        double range = -99;
        EXPECT_EQ(read_range(c.line, range), c.element);
        EXPECT_DOUBLE_EQ(range, c.range);
    }
}

// The line end is not part of the text, but blanks before it are. A line that does not reach
// column 77 with text empties the destination, so text from an earlier line cannot remain.
TEST(ElementText, ColumnSeventySevenToTheLineEnd)
{
    struct {
        const char* name;
        std::string line;
        std::string_view expected;
    } const cases[] = {
        {"element text", layout({{1, "  12"}, {6, "Kreis"}, {77, "Kreis 12"}}), "Kreis 12"},
        {"77 characters plus line end", layout({{1, "  12"}, {6, "Kreis"}, {77, "K"}}), "K"},
        {"76 characters plus line end", layout({{1, "  12"}, {6, "Kreis"}, {76, "K"}}), ""},
        {"last line without line end", layout({{1, "  12"}, {6, "Kreis"}, {77, "Kreis 12"}}, ""), "Kreis 1"},
        {"trailing blanks kept", layout({{1, "  12"}, {6, "Kreis"}, {77, "K  "}}), "K  "},
        {"short line", "  12 Abcd\n", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dest = "previous";
        element_text(dest, c.line);
        EXPECT_EQ(dest, c.expected);
    }
}

// The last token of columns 6-20 counts as the nominal value and the words before it form the
// label. "D12345678.00000" fills all fifteen columns as one token, which leaves no label. A line
// that ends before column 20 gives an empty label even if a word stands in column 6. The actual
// values here start in column 75, so the label does not depend on the line passing as a
// measurement.
TEST(MeasurementLabel, TextOfColumnsSixToTwentyBeforeTheNominal)
{
    struct {
        const char* name;
        std::string line;
        std::string_view expected;
    } const cases[] = {
        {"coordinate", layout({{1, "   1"}, {6, "X"}, {15, "25.000"}, {75, "25.012"}}), "X"},
        {"unnumbered form line", layout({{6, "Rund"}, {16, "0.000"}, {75, "0.004"}}), "Rund"},
        {"words, blanks between them made one", layout({{1, "   2"}, {6, "Pos   X"}, {15, "10.000"}, {75, "10.0"}}),
         "Pos X"},
        {"angle nominal",
         layout({{1, "  10"},
                 {6, "W"},
                 {13,
                  "45\xB0"
                  "00'00"},
                 {75,
                  "45\xB0"
                  "04'30"}}),
         "W"},
        {"no label", layout({{1, "   3"}, {15, "12.000"}, {75, "12.021"}}), ""},
        {"nominal filling the columns", layout({{1, "   3"}, {6, "D12345678.00000"}, {75, "12.021"}}), ""},
        {"short line", "   1 X  25.0\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dest = "previous";
        measurement_label(dest, c.line);
        EXPECT_EQ(dest, c.expected);
    }
}

// The row is declared without an initializer, so the zeros must come from the type itself;
// otherwise the numbers would be indeterminate.
TEST(ProtocolRow, StartsEmpty)
{
    const protocol_row row;
    EXPECT_EQ(row.number, 0);
    EXPECT_EQ(row.measurement, 0);
    EXPECT_EQ(row.nominal, 0.0);
    EXPECT_EQ(row.out_tol, 0.0);
    EXPECT_EQ(row.spannweite2, 0.0);
    EXPECT_TRUE(row.mass_named.empty());
    EXPECT_EQ(row.count, 0);
}

// Arbitrary bytes, NUL bytes and lines of every length up to beyond a read
// piece: every line operation must look only at the characters it is given.
// Each line lies in a buffer of exactly its size, so that the address
// sanitizer sees any read past its end.
TEST(LineOperations, AnyBytesAreSafe)
{
    // A fixed start value gives the same lines in every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps without undefined behaviour. The byte comes from bits 16-23,
        // as the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        return static_cast<char>((state >> 16) & 0xFF);
    };
    constexpr char shape_chars[] = " 0123456789.-'\xB0\nA\0";
    // The length is given explicitly because the array holds a NUL of its own, where a view built
    // from the pointer would end. The subtracted 1 drops just the terminator.
    const std::string_view shapes(shape_chars, sizeof shape_chars - 1);
    for (int length = 0; length <= 300; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::vector<char> bytes;
            // Without this, growth by push_back could leave spare room behind the last character
            // and hide a read past the end.
            bytes.reserve(static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i) {
                const char c = next();
                // Odd rounds use arbitrary bytes, even rounds only characters that occur in real
                // fields, which get further into the column checks. The cast keeps the index from
                // going negative where char is signed.
                bytes.push_back(round % 2 ? c : shapes[static_cast<unsigned char>(c) % shapes.size()]);
            }
            const std::string_view line(bytes.data(), bytes.size());
            const int kind = classify_line(line);
            EXPECT_GE(kind, 0);
            EXPECT_LE(kind, 3);
            measurement_values v;
            // Results are ignored from here on where no bound is known; the call itself is the
            // check.
            read(line, v);
            double range = 0;
            read_range(line, range);
            read_element(line);
            std::string text;
            element_text(text, line);
            EXPECT_LE(text.size(), bytes.size());
            measurement_label(text, line);
            EXPECT_LE(text.size(), bytes.size());
            // Only the 300-character lines reach the end of this range; the shorter ones must be
            // refused without touching column 300.
            field_value(line, 1, 300);
            field_value(line, 100, 112);
        }
    }
}

}  // namespace
}  // namespace tabulix

/*
 * Checks the low-level helpers that cut columns out of a line, replace characters, read integers
 * and doubles, classify single bytes and print zero-padded numbers. The larger tests run a table
 * of cases through one loop and print the failing input, so a new case is usually just one more
 * row. The tests share no state. Expected values are written by hand, except in the random test,
 * which takes them from std::from_chars.
 */
#include <cfloat>
#include <climits>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "protocol/text.h"

namespace tabulix {
namespace {

using namespace std::string_view_literals;

// Columns count from 1 and both ends are included. The value is read from the copied part, not
// from the whole source: columns 3 to 9 of "  10.012\n" give the copy "10.012\n", and the integer
// reading stops at the point with 10.
TEST(SubstringAt, CopiesColumnRangeAndReturnsItsIntegerValue)
{
    // The literals with a NUL are written in two pieces because an octal escape takes up to three
    // digits: "\012" would be one line feed instead of a NUL followed by "12". The sv suffix keeps
    // the length, which would otherwise end at the NUL.
    struct {
        std::string_view src;
        int from, to;
        std::string_view copy;
        int value;
    } const cases[] = {
        {"  12 Abcd", 1, 4, "  12", 12},
        {"abc", 1, 4, "abc", 0},  // end lowered to the length
        {"abcdef", 4, 2, "", 0},  // from after to
        {"abc", 5, 9, "", 0},     // range wholly beyond the end
        {"abc", 2, -1, "", 0},
        {"x      y", 2, 5, "    ", 0},  // blanks only
        {"  ab12", 3, 6, "ab12", 0},    // starts with a letter
        {"   1 ", 1, 5, "   1 ", 1},
        {"  -3x", 1, 5, "  -3x", -3},
        {"12a", 1, 3, "12a", 12},
        {"abc", 0, 2, "ab", 0},  // from below 1 counts as 1
        {"7bc", -5, 1, "7", 7},
        {"  10.012\n", 3, 9, "10.012\n", 10},
        {"a\0"
         "12"sv,
         2, 4,
         "\0"
         "12"sv,
         0},  // an embedded NUL is an ordinary character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.src << "' " << c.from << ".." << c.to);
        // A non-empty start value makes the rows with an empty range prove that the destination is
        // cleared and not merely left alone.
        std::string dest = "previous";
        EXPECT_EQ(substring_at(dest, c.src, c.from, c.to), c.value);
        EXPECT_EQ(dest, c.copy);
    }
}

// The source view points into the string that is being overwritten, so substring_at must not clear
// or resize the destination before it has finished with the source.
TEST(SubstringAt, DestinationMayBeTheSource)
{
    std::string text = "  12 Abcd";
    EXPECT_EQ(substring_at(text, text, 3, 4), 12);
    EXPECT_EQ(text, "12");
}

// The replacement comes before the character it replaces, and since both are char a swapped call
// still compiles. In "1\2602" the octal escape ends after three digits, so the text is '1', the
// byte 0xB0 and '2'.
TEST(ReplaceChar, ReplacesEveryMatchKeepingTheLength)
{
    struct {
        std::string_view src;
        char replacement, to_replace;
        std::string_view result;
    } const cases[] = {
        {"   7", '0', ' ', "0007"}, {"1.5;2.5", ',', '.', "1,5;2,5"}, {"abc", 'x', 'q', "abc"},
        {"", 'x', ' ', ""},         {"1\2602", 'd', '\260', "1d2"},   {"a\0b"sv, ' ', '\0', "a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.src << "'");
        std::string dest = "previous";
        replace_char(dest, c.src, c.replacement, c.to_replace);
        EXPECT_EQ(dest, c.result);
    }
    // Source and destination are the same string here too, so writing must not disturb characters
    // still to be read.
    std::string same = "  5";
    replace_char(same, same, '0', ' ');
    EXPECT_EQ(same, "005");
}

// A sign counts only directly before a digit, so "- 5" and "--5" give 0. Values outside the int
// range are held at its ends: 2147483648 gives INT_MAX. A zero result therefore does not tell a
// real zero from a text without a number.
TEST(TextToInt, ReadsSignAndDigitsAfterWhiteSpace)
{
    struct {
        std::string_view text;
        int value;
    } const cases[] = {
        {"   7", 7},
        {"  -3", -3},
        {"+5", 5},
        {"\t\n 42", 42},
        {"    ", 0},
        {"", 0},
        {"ab12", 0},
        {"12a", 12},
        {"- 5", 0},
        {"--5", 0},
        {"0012", 12},
        {"3.9", 3},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"\0"
         "7"sv,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(text_to_int(c.text), c.value);
    }
}

// Reading stops at the first character that cannot continue the number, and whatever was read up
// to there counts. The words inf and nan and hexadecimal forms give 0, and overflow gives plus or
// minus DBL_MAX, so the result is finite in each of these rows.
TEST(TextToDouble, ReadsDigitsPointAndExponentOnly)
{
    struct {
        std::string_view text;
        double value;
    } const cases[] = {
        {"10.000", 10.0},
        {"  -0.012", -0.012},
        {"\t+1.5", 1.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1.5E-2", 0.015},
        {"2e+2x", 200.0},
        {"1e", 1.0},  // an exponent without digits is not read
        {"1e+", 1.0},
        {"1e-x", 1.0},
        {"10,5", 10.0},  // the comma is no separator
        {"1.2.3", 1.2},
        {"1 2", 1.0},
        {"1\26023", 1.0},
        {"-.", 0.0},
        {".", 0.0},
        {"", 0.0},
        {"   ", 0.0},
        {"abc", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"nan", 0.0},
        {"0x1p3", 0.0},
        {"e5", 0.0},
        {"+-1", 0.0},
        {"1e99999", DBL_MAX},
        {"-1e99999", -DBL_MAX},
        {"1e-99999", 0.0},
        {"1e99999999999999999999999", DBL_MAX},
        {"0.0000000000000000000000000000001e-400", 0.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        // EXPECT_DOUBLE_EQ allows a few units in the last place and treats 0.0 and -0.0 as equal.
        // Exact rounding and the sign of zero are checked by the tests further down.
        EXPECT_DOUBLE_EQ(text_to_double(c.text), c.value);
    }
}

TEST(TextToDouble, LongDigitRunsStayFinite)
{
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(text_to_double(huge), DBL_MAX);
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(text_to_double(tiny), 0.0);
    // The digits alone stand for 1e-401, which is below the smallest double, yet with e400 the
    // value is 0.1. Digits and exponent must be combined before the range is judged, or this would
    // read as 0.
    EXPECT_DOUBLE_EQ(text_to_double("0." + std::string(400, '0') + "1e400"), 0.1);
}

TEST(TextToDouble, PrintedNumbersReadCorrectlyRounded)
{
    // Numbers as a printout holds them, up to 17 digits around the point:
    // the value must be the nearest double, whatever way it is computed.
    std::mt19937_64 random(4711);
    for (int n = 0; n < 200000; ++n) {
        std::string text = std::to_string(random() % 100000000000000000ull);
        const std::size_t digits = 1 + random() % text.size();
        text = text.substr(0, digits);
        // The position may be 0, giving ".12", or the full length, giving "12."; in the latter
        // case a further draw leaves the point out about half the time, so plain integers are
        // covered as well.
        const std::size_t point = random() % (text.size() + 1);
        if (point < text.size() || random() % 2)
            text.insert(point, 1, '.');
        double expected = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(text_to_double(text), expected) << text;
        // The minus and the trailing blank must not change the rounding. A zero passes here with
        // either sign, because -0.0 == 0.0.
        ASSERT_EQ(text_to_double("-" + text + " "), -expected) << text;
    }
}

TEST(TextToDouble, MinusZeroKeepsItsSign) { EXPECT_TRUE(std::signbit(text_to_double(" -0"))); }

// Any column may be probed without checking the length first. The '\0' that comes back counts as
// text in the character class table below.
TEST(CharAt, ColumnsOutsideTheTextReadAsEndOfText)
{
    EXPECT_EQ(char_at("abc", 1), 'a');
    EXPECT_EQ(char_at("abc", 3), 'c');
    EXPECT_EQ(char_at("abc", 4), '\0');
    EXPECT_EQ(char_at("abc", 0), '\0');
    EXPECT_EQ(char_at("abc", -7), '\0');
    EXPECT_EQ(char_at("", 1), '\0');
}

// Apart from the minus, each row is either a number character or a text character, never both. A
// tab is text here and not a blank, unlike in the token functions.
TEST(CharacterClasses, Table)
{
    // digit, digit_or_minus, number, text, point, blank, minus, degree, apostrophe
    struct {
        char c;
        int digit, digit_or_minus, number, text, point, blank, minus, degree, apostrophe;
    } const cases[] = {
        {'0', 1, 1, 1, 0, 0, 0, 0, 0, 0},
        {'9', 1, 1, 1, 0, 0, 0, 0, 0, 0},
        {'/', 0, 0, 0, 1, 0, 0, 0, 0, 0},  // just below '0'
        {':', 0, 0, 0, 1, 0, 0, 0, 0, 0},  // just above '9'
        {'-', 0, 1, 1, 1, 0, 0, 1, 0, 0},  // minus is in both classes
        {'.', 0, 0, 1, 0, 1, 0, 0, 0, 0},
        {' ', 0, 0, 1, 0, 0, 1, 0, 0, 0},
        {'\0', 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {'\n', 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {'\t', 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {'+', 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {',', 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {'A', 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {'\xB0', 0, 0, 0, 1, 0, 0, 0, 1, 0},
        {'\xBA', 0, 0, 0, 1, 0, 0, 0, 0, 0},  // masculine ordinal, not the degree sign
        {'\'', 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {'\xFF', 0, 0, 0, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The cast through unsigned char prints 0xB0 as 176; where char is signed it would show as
        // -80.
        SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(static_cast<unsigned char>(c.c)));
        EXPECT_EQ(is_digit_char(c.c), c.digit);
        EXPECT_EQ(is_digit_or_minus(c.c), c.digit_or_minus);
        EXPECT_EQ(is_number_char(c.c), c.number);
        EXPECT_EQ(is_text_char(c.c), c.text);
        EXPECT_EQ(is_point_char(c.c), c.point);
        EXPECT_EQ(is_blank_char(c.c), c.blank);
        EXPECT_EQ(is_minus_char(c.c), c.minus);
        EXPECT_EQ(is_degree_char(c.c), c.degree);
        EXPECT_EQ(is_apostrophe_char(c.c), c.apostrophe);
    }
}

TEST(ZeroPadded, FillsTheWidthWithLeadingZeros)
{
    struct {
        int number, width;
        std::string_view text;
    } const cases[] = {
        {7, 4, "0007"},        {1234, 4, "1234"}, {12345, 4, "12345"},  // wider than the width: printed whole
        {0, 4, "0000"},        {-5, 4, "00-5"},  // the blanks before the sign turn into zeros too
        {1010, 8, "00001010"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zero_padded(c.number, c.width), c.text) << c.number << " in " << c.width;
}

TEST(FourDigitNumber, FourDigitsAtLeastWithLeadingZeros)
{
    EXPECT_EQ(four_digit_number(5), "0005");
    EXPECT_EQ(four_digit_number(123), "0123");
    EXPECT_EQ(four_digit_number(9999), "9999");
    EXPECT_EQ(four_digit_number(12345), "12345");
    EXPECT_EQ(four_digit_number(9999999), "9999999");
}

TEST(AsciiLowered, LowersOnlyAsciiLetters)
{
    EXPECT_EQ(ascii_lowered("Excel.APPLICATION_1"), "excel.application_1");
    EXPECT_EQ(ascii_lowered("\xC4\xD6[Z]@"), "\xC4\xD6[z]@");  // upper-case 1252 letters and neighbours of A-Z stay
}

}  // namespace
}  // namespace tabulix

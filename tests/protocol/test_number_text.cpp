/*
 * Checks rounding to a number of decimals and the decimal text built on it. Fixed tables cover
 * signs, carries and trailing zeros, and two wide sweeps compare format_decimal with texts
 * obtained in other ways: from integers, and digit by digit. The last tests cover values beyond 32
 * bits, NaN and infinity.
 */
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "protocol/number_text.h"

namespace tabulix {
namespace {

// 2.5 and 1.25 are exact in binary, so these rows test true halves and not a neighbouring double.
TEST(RoundDecimals, HalfAwayFromZero)
{
    struct {
        double x;
        int n;
        double expected;
    } const cases[] = {
        {2.5, 0, 3.0},  {-2.5, 0, -3.0},  {2.4999, 0, 2.0},
        {1.25, 1, 1.3}, {-1.25, 1, -1.3}, {0.123456789, 7, 0.1234568},
        {7.7, -3, 8.0},  // fewer than one decimal: whole numbers
        {0.0, 7, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.n);
        EXPECT_DOUBLE_EQ(round_decimals(c.x, c.n), c.expected);
    }
}

// Scaling DBL_MAX by 10^7 overflows to infinity, and 10^400 is itself no finite double; both cases
// must return the input.
TEST(RoundDecimals, ValuesTooLargeToScaleStayAsTheyAre)
{
    EXPECT_EQ(round_decimals(DBL_MAX, 7), DBL_MAX);
    EXPECT_EQ(round_decimals(-DBL_MAX, 7), -DBL_MAX);
    EXPECT_EQ(round_decimals(1.5, 400), 1.5);
}

// The preset content shows that format_decimal replaces the text instead of appending to it.
std::string decimal(double x, char separator = decimal_comma)
{
    std::string text = "previous content";
    format_decimal(text, x, separator);
    return text;
}

// Rounding comes before splitting, so a carry reaches the integer part: 99.99999995 gives 100. The
// minus follows x < 0, which is why -0.0 gives "0" but -0.0000000001 gives "-0".
TEST(FormatDecimal, AtMostSevenDecimalsWithoutTrailingZeros)
{
    struct {
        double x;
        const char* expected;
    } const cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {-0.5, "-0,5"},
        {123.4567, "123,4567"},
        {3.14159265, "3,1415927"},
        {0.00000005, "0,0000001"},
        {0.000000049, "0"},
        {99.99999995, "100"},
        {12.30000005, "12,3000001"},
        {-0.0000000001, "-0"},  // the sign of a value that rounds to 0 stays
        {10.012, "10,012"},
        {10.0, "10"},
        {2.50, "2,5"},
        {-0.05, "-0,05"},
        {-12.5, "-12,5"},
        {0.1, "0,1"},
        {0.3, "0,3"},
        {1.0 / 3.0, "0,3333333"},
        {2.0 / 3.0, "0,6666667"},
        {1.3958333333, "1,3958333"},
        {2147483647.0, "2147483647"},
        {1234567890.12345, "1234567890,12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        EXPECT_EQ(decimal(c.x), c.expected);
    }
}

TEST(FormatDecimal, PointSeparator)
{
    EXPECT_EQ(decimal(10.012, decimal_point), "10.012");
    EXPECT_EQ(decimal(-0.5, decimal_point), "-0.5");
    EXPECT_EQ(decimal(12.30000005, decimal_point), "12.3000001");
    EXPECT_EQ(decimal(100.0, decimal_point), "100");
}

TEST(FormatDecimal, EverySevenDecimalValueComesOutAsWritten)
{
    // The values a protocol prints: a decimal text read back gives the same text.
    for (long scaled = 0; scaled <= 12000000; scaled += 97) {
        const long whole = scaled / 10000000;
        // Adding 10000000 and cutting the leading 1 keeps the zeros in front: 97 becomes 10000097
        // and then "0000097".
        std::string fraction = std::to_string(scaled % 10000000 + 10000000).substr(1);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        std::string expected = std::to_string(whole);
        std::string printed = expected;
        printed.append(".").append(fraction);
        if (!fraction.empty())
            expected.append(",").append(fraction);
        const double x = std::strtod(printed.c_str(), nullptr);
        ASSERT_EQ(decimal(x), expected);
        std::string negative = expected;
        // Negating 0 gives -0.0, which is written without a sign.
        if (x != 0)
            negative.insert(0, 1, '-');
        ASSERT_EQ(decimal(-x), negative);
    }
}

// The decimal text taken digit by digit from the rounded value, each time
// rounding the rest again to the decimals still available.
std::string digit_by_digit(double x)
{
    std::string text = x < 0 ? "-" : "";
    const double b = round_decimals(std::fabs(x), 7);
    const double i = std::floor(b);
    // Room for DBL_MAX, whose integer part has 309 digits.
    char integer[400];
    std::snprintf(integer, sizeof integer, "%.0f", i);
    text += integer;
    double f = round_decimals(b - i, 7);
    if (f > 0) {
        text += ',';
        for (int k = 1; k <= 7; ++k) {
            const double t = f * 10.0;
            const double digit = std::floor(t);
            text += static_cast<char>('0' + static_cast<int>(digit));
            // Removes the error the multiplication leaves, which could otherwise make floor return
            // the digit below. For 0.25: t is 2.5, digit 2, rest 0.5; then t is 5, digit 5, rest
            // 0, and the loop ends with "0,25".
            f = round_decimals(t - digit, 7 - k);
            if (f <= 0)
                break;
        }
    }
    return text;
}

TEST(FormatDecimal, SameTextAsTakingDigitByDigit)
{
    std::mt19937_64 random(20240314);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (double magnitude = 1e-9; magnitude < 1e12; magnitude *= 3.7) {
        for (int n = 0; n < 3000; ++n) {
            // The shift by 0.3 makes about three values in ten negative.
            const double x = (unit(random) - 0.3) * magnitude;
            ASSERT_EQ(decimal(x), digit_by_digit(x)) << x;
            // The same value cut to seven decimals, as a printout holds it.
            const double printed = std::round(x * 1e7) / 1e7;
            ASSERT_EQ(decimal(printed), digit_by_digit(printed)) << printed;
        }
    }
    // At 536870912, which is 2^29, the distance between neighbouring doubles grows from about
    // 0.00000006 to 0.00000012, more than one unit of the seventh decimal.
    for (double x : {499999999.9999999, 500000000.0000001, 536870911.9999999, 536870912.0000001, 5e8, 5e8 + 0.5}) {
        EXPECT_EQ(decimal(x), digit_by_digit(x)) << x;
        EXPECT_EQ(decimal(-x), digit_by_digit(-x)) << x;
    }
}

// 4294967296 is 2^32, the first whole number that 32 bits cannot hold.
TEST(FormatDecimal, IntegerPartBeyondThirtyTwoBitsIsWrittenWhole)
{
    EXPECT_EQ(decimal(99999999999.5), "99999999999,5");
    EXPECT_EQ(decimal(-4294967296.0), "-4294967296");
    EXPECT_EQ(decimal(1e20), "100000000000000000000");
    const std::string largest = decimal(DBL_MAX);
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_EQ(largest.substr(0, 6), "179769");
}

// Infinity is written as the largest finite double, with its sign, so the text always consists of
// digits.
TEST(FormatDecimal, NotANumberAndInfinity)
{
    EXPECT_EQ(decimal(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(decimal(std::numeric_limits<double>::infinity()), decimal(DBL_MAX));
    std::string negative_largest = decimal(DBL_MAX);
    negative_largest.insert(0, 1, '-');
    EXPECT_EQ(decimal(-std::numeric_limits<double>::infinity()), negative_largest);
}

}  // namespace
}  // namespace tabulix

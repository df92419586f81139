#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "protocol/number_text.h"

namespace tabulix {
namespace {

TEST(RoundDecimals, HalfAwayFromZero)
{
    struct {
        double x;
        int n;
        double expected;
    } const cases[] = {
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {2.4999, 0, 2.0},
        {1.25, 1, 1.3},
        {-1.25, 1, -1.3},
        {0.123456789, 7, 0.1234568},
        {7.7, -3, 8.0},  // fewer than one decimal: whole numbers
        {0.0, 7, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.n);
        EXPECT_DOUBLE_EQ(round_decimals(c.x, c.n), c.expected);
    }
}

TEST(RoundDecimals, ValuesTooLargeToScaleStayAsTheyAre)
{
    EXPECT_EQ(round_decimals(DBL_MAX, 7), DBL_MAX);
    EXPECT_EQ(round_decimals(-DBL_MAX, 7), -DBL_MAX);
    EXPECT_EQ(round_decimals(1.5, 400), 1.5);
}

std::string decimal(double x, char separator = decimal_comma)
{
    std::string text = "previous content";
    format_decimal(text, x, separator);
    return text;
}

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
    for (long scaled = 0; scaled <= 12000000; scaled += 11) {
        const long whole = scaled / 10000000;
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
        if (x != 0)
            negative.insert(0, 1, '-');
        ASSERT_EQ(decimal(-x), negative);
    }
}

TEST(FormatDecimal, IntegerPartBeyondThirtyTwoBitsIsWrittenWhole)
{
    EXPECT_EQ(decimal(99999999999.5), "99999999999,5");
    EXPECT_EQ(decimal(-4294967296.0), "-4294967296");
    EXPECT_EQ(decimal(1e20), "100000000000000000000");
    const std::string largest = decimal(DBL_MAX);
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_EQ(largest.substr(0, 6), "179769");
}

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

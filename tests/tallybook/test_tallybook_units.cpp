// The statistics program's parts: the statistics, the settings lines, the
// file pattern and where each value came from.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tallybook/gather.h"
#include "protocol/number_text.h"
#include "tallybook/statistics.h"
#include "tallybook/tally_settings.h"

namespace tabulix::tallybook {
namespace {

std::string shown(const std::optional<double>& x)
{
    if (!x)
        return "-";
    std::string text;
    format_decimal(text, *x, decimal_comma);
    return text;
}

std::string shown(double x) { return shown(std::optional<double>(x)); }

TEST(Statistics, SummariesAsTheTableShowsThem)
{
    struct {
        const char* what;
        std::vector<double> values;
        double nominal, up, low;
        const char *mean, *s, *range, *cp, *cpk;
    } const cases[] = {
        {"two-sided",
         {25.012, 25.030, 24.990},
         25,
         0.05,
         -0.05,
         "25,0106667",
         "0,0200333",
         "0,04",
         "0,8319479",
         "0,6544657"},
        {"one value", {3.002}, 3, 0.01, -0.01, "3,002", "-", "0", "-", "-"},
        {"no spread", {10.05, 10.05, 10.05}, 10, 0.1, -0.1, "10,05", "0", "0", "-", "-"},
        {"upper limit only", {0.004, 0.011, 0.025}, 0, 0.02, 0, "0,0133333", "0,0106927", "0,021", "-", "0,2078266"},
        {"lower limit only", {9.0, 10.0, 11.0}, 10, 0, -3, "10", "1", "2", "-", "1"},
        {"no limits", {1.0, 2.0}, 0, 0, 0, "1,5", "0,7071068", "1", "-", "-"},
        // A large offset and a small spread: a sum of squares would lose it all.
        {"offset 1e7",
         {10000000.1, 10000000.3},
         10000000.2,
         1,
         -1,
         "10000000,2",
         "0,1414214",
         "0,2",
         "2,3570226",
         "2,3570226"},
        {"offset 1e6",
         {1000000.0001, 1000000.0002, 1000000.0003},
         1000000,
         0.001,
         -0.001,
         "1000000,0002",
         "0,0001",
         "0,0002",
         "3,3333333",
         "2,6666667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const summary s = summarize(c.values, c.nominal, c.up, c.low);
        EXPECT_EQ(s.n, c.values.size());
        EXPECT_EQ(shown(s.mean), c.mean);
        EXPECT_EQ(shown(s.s), c.s);
        EXPECT_EQ(shown(s.range), c.range);
        EXPECT_EQ(shown(s.cp), c.cp);
        EXPECT_EQ(shown(s.cpk), c.cpk);
    }
}

TEST(Statistics, OutOfToleranceOnlyWhereALimitIs)
{
    struct {
        double value, nominal, up, low;
        bool out;
    } const cases[] = {
        {25.05, 25, 0.05, -0.05, false},  // on the limit is inside
        {25.0500001, 25, 0.05, -0.05, true},
        {24.9499999, 25, 0.05, -0.05, true},
        {0.03, 0, 0.02, 0, true},
        {-5, 0, 0.02, 0, false},  // a tolerance of 0 is no limit
        {99, 0, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(out_of_tolerance(c.value, c.nominal, c.up, c.low), c.out) << c.value;
}

TEST(TallySettings, LinesSetTheKeysTheyName)
{
    tally_settings s;
    for (const char* line :
         {"row_header\t0\n", "header_lines 21\n", "files  P*.TXT \r\n", "Sondertoleranz 5 1 0,02 -0,02\n",
          "Sondertoleranz 7 2 +0.5 -1\n", "Sondertoleranz 8 1 x 0\n", "Sondertoleranz 9 0,1\n", "row_headers 1\n",
          " header_lines 3\n", "Files *.doc\n"})
        apply_tally_line(s, line);
    EXPECT_EQ(s.row_header, 0);
    EXPECT_EQ(s.header_lines, 21);
    EXPECT_EQ(s.files, "P*.TXT");
    ASSERT_EQ(s.alternate.size(), 2u);
    EXPECT_EQ(s.alternate.at({5, 1}).upper, 0.02);
    EXPECT_EQ(s.alternate.at({5, 1}).lower, -0.02);
    EXPECT_EQ(s.alternate.at({7, 2}).upper, 0.5);
    EXPECT_EQ(s.alternate.at({7, 2}).lower, -1);
}

TEST(TallySettings, FilePatterns)
{
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } const cases[] = {
        {"*.txt", "a.txt", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", ".txt", true},
        {"p??.txt", "p01.txt", true},
        {"p??.txt", "p1.txt", false},
        {"*a*b*", "xxaxxbxx", true},
        {"*a*b", "ab_a", false},
        {"*", "", true},
        {"protocol.txt", "protocol.txt", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches_pattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Gather, EachValueKnowsItsProtocol)
{
    // Protocols 0, 1, 3 (2 missed), 3 again (twice in one protocol), 4.
    characteristic c;
    const std::vector<std::uint32_t> from = {0, 1, 3, 3, 4};
    for (std::size_t k = 0; k < from.size(); ++k)
        c.add(static_cast<double>(k), from[k]);
    for (std::size_t k = 0; k < from.size(); ++k)
        EXPECT_EQ(c.protocol_of(k), from[k]) << k;
    EXPECT_EQ(c.anchors.size(), 3u);

    characteristic everywhere;
    for (std::uint32_t p = 0; p < 1000; ++p)
        everywhere.add(1.0, p);
    EXPECT_EQ(everywhere.anchors.size(), 1u);
    EXPECT_EQ(everywhere.protocol_of(999), 999u);
}

TEST(Gather, OwnOutputsAreNoProtocols)
{
    for (const char* name : {"tallybook.csv", "TALLYBOOK.HTM", "tallybook_values.htm", "tabcsv.csv", "qv2xls.vbs",
                             "p.txt.tabulix-tmp", "tabulix_ini"})
        EXPECT_TRUE(is_own_output(name)) << name;
    for (const char* name : {"p.txt", "0001.txt", "tabcsv.txt"})
        EXPECT_FALSE(is_own_output(name)) << name;
}

}  // namespace
}  // namespace tabulix::tallybook

// The statistics program's parts: the statistics, the settings lines, the
// file pattern and where each value came from.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "protocol/number_text.h"
#include "tallybook/gather.h"
#include "export/characteristics.h"
#include "tallybook/reports.h"
#include "export/statistics.h"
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

// Expected figures worked out by hand in decimal arithmetic, rounded to the
// seven decimals the table shows.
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
        // H7 bore 8 +0.015/0, half the values below the nominal. In um from 8:
        // 4 -2 10 -4 12 -1, sum 19, squares 281, SS = 281 - 19^2/6 = 220,8333,
        // s = sqrt(44,16667) = 6,6458; Cp = 15 / 39,875 = 0,3761774; Cpk from
        // the limit at the nominal: 3,16667 / 19,9374 = 0,1588305.
        {"bore +0.015/0",
         {8.004, 7.998, 8.010, 7.996, 8.012, 7.999},
         8,
         0.015,
         0,
         "8,0031667",
         "0,0066458",
         "0,016",
         "0,3761774",
         "0,1588305"},
        // h7 shaft 20 0/-0.021. In um from 20: -5 3 -12 1 -10, mean -4,6,
        // SS = 279 - 23^2/5 = 173,2, s = sqrt(43,3) = 6,5803; Cp = 21 / 39,482
        // = 0,5318928; Cpk from the limit at the nominal: 4,6 / 19,741 = 0,2330197.
        {"shaft 0/-0.021",
         {19.995, 20.003, 19.988, 20.001, 19.990},
         20,
         0,
         -0.021,
         "19,9954",
         "0,0065803",
         "0,015",
         "0,5318928",
         "0,2330197"},
        // Flatness: the natural boundary 0 is no LSL. Cpk = (0,02 - 0,0133333) / (3 * 0,0106927).
        {"form tolerance", {0.004, 0.011, 0.025}, 0, 0.02, 0, "0,0133333", "0,0106927", "0,021", "-", "0,2078266"},
        // USL at the nominal 10: Cp = 3 / 6, Cpk = min(10 - 10, 10 - 7) / 3.
        {"lower tolerance only", {9.0, 10.0, 11.0}, 10, 0, -3, "10", "1", "2", "0,5", "0"},
        {"no tolerance given", {1.0, 2.0}, 5, 0, 0, "1,5", "0,7071068", "1", "-", "-"},
        {"one value", {3.002}, 3, 0.01, -0.01, "3,002", "-", "0", "-", "-"},
        {"no spread", {10.05, 10.05, 10.05}, 10, 0.1, -0.1, "10,05", "0", "0", "-", "-"},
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
        const summary s = summarize(c.values, limits_of(c.nominal, c.up, c.low));
        EXPECT_EQ(s.n, c.values.size());
        EXPECT_EQ(shown(s.mean), c.mean);
        EXPECT_EQ(shown(s.s), c.s);
        EXPECT_EQ(shown(s.range), c.range);
        EXPECT_EQ(shown(s.cp), c.cp);
        EXPECT_EQ(shown(s.cpk), c.cpk);
    }
}

TEST(Statistics, IndividualsControlLimits)
{
    struct {
        const char* what;
        std::vector<double> values;
        const char *mr_bar, *ucl, *lcl;
    } const cases[] = {
        // Moving ranges 0,02 0,02 0,03 0,03: MR-bar 0,025; mean 10,01 +- 2,66 * 0,025.
        {"five values", {10.00, 10.02, 10.00, 10.03, 10.00}, "0,025", "10,0765", "9,9435"},
        // In protocol order, not sorted: 1 2 3 has MR-bar 1, 1 3 2 has 1,5.
        {"order counts", {1, 3, 2}, "1,5", "5,99", "-1,99"},
        {"two values", {4, 5}, "1", "7,16", "1,84"},
        {"no spread", {7, 7, 7}, "0", "7", "7"},
        {"one value", {7}, "-", "-", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const summary s = summarize(c.values, limits_of(10, 0.1, -0.1));
        EXPECT_EQ(shown(s.mr_bar), c.mr_bar);
        EXPECT_EQ(shown(s.ucl), c.ucl);
        EXPECT_EQ(shown(s.lcl), c.lcl);
    }
}

TEST(Limits, ZeroToleranceIsALimitAtTheNominalBut0Over0IsABoundary)
{
    struct {
        const char* what;
        double nominal, up, low;
        const char *usl, *lsl;
        bool natural;
    } const cases[] = {
        {"two-sided", 25, 0.05, -0.05, "25,05", "24,95", false},
        {"H7 bore", 8, 0.015, 0, "8,015", "8", false},
        {"h7 shaft", 20, 0, -0.021, "20", "19,979", false},
        {"g6: both tolerances below", 20, -0.007, -0.020, "19,993", "19,98", false},
        {"form tolerance", 0, 0.01, 0, "0,01", "-", true},
        {"nominal 0, upper tolerance 0", 0, 0, -0.05, "0", "-0,05", false},
        {"no tolerance given", 12, 0, 0, "-", "-", false},
        {"no tolerance given at 0", 0, 0, 0, "-", "-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tolerance_limits l = limits_of(c.nominal, c.up, c.low);
        EXPECT_EQ(shown(l.usl), c.usl);
        EXPECT_EQ(shown(l.lsl), c.lsl);
        EXPECT_EQ(l.natural_boundary, c.natural);
    }
}

TEST(Limits, OutOfToleranceAsTheProtocolsMarkIt)
{
    struct {
        double value, nominal, up, low;
        bool out;
    } const cases[] = {
        {25.05, 25, 0.05, -0.05, false},  // on the limit is inside
        {25.0500001, 25, 0.05, -0.05, true},
        {24.9499999, 25, 0.05, -0.05, true},
        {7.999, 8, 0.015, 0, true},  // below the nominal of a +0.015/0 bore
        {8.0, 8, 0.015, 0, false},
        {8.016, 8, 0.015, 0, true},
        {20.001, 20, 0, -0.021, true},  // above the nominal of a 0/-0.021 shaft
        {19.979, 20, 0, -0.021, false},
        {0.03, 0, 0.02, 0, true},
        {0.0, 0, 0.02, 0, false},
        {-0.001, 0, 0.05, 0, true},  // below the natural boundary: still out
        {99, 0, 0, 0, false},        // no tolerance given: never out
        {-99, 12, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(limits_of(c.nominal, c.up, c.low).out(c.value), c.out)
            << c.value << " " << c.nominal << " +" << c.up << "/" << c.low;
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
    EXPECT_EQ(s.alternate.at({5, 1, ""}).upper, 0.02);
    EXPECT_EQ(s.alternate.at({5, 1, ""}).lower, -0.02);
    EXPECT_EQ(s.alternate.at({7, 2, ""}).upper, 0.5);
    EXPECT_EQ(s.alternate.at({7, 2, ""}).lower, -1);
}

TEST(TallySettings, AlternateTolerancesMayNameTheLabel)
{
    tally_settings s;
    for (const char* line : {"Sondertoleranz 1 0 Rund 0,008 0\n", "Sondertoleranz 1 0 Pos X 0,1 -0,1\n",
                             "Sondertoleranz 2 3 0,02 -0,02 old comment\n", "Sondertoleranz 2 3 D 0,05 -0,05\n",
                             "Sondertoleranz 4 1 Rund 0,01\n"})
        apply_tally_line(s, line);
    EXPECT_EQ(s.alternate.size(), 4u);
    struct {
        characteristic_key which;
        const char* upper;  // "-": none
    } const cases[] = {
        {{1, 0, "Rund"}, "0,008"}, {{1, 0, "Pos X"}, "0,1"},
        {{1, 0, "Zyl"}, "-"},                              // another unnumbered line of the element
        {{1, 0, ""}, "-"},         {{2, 3, "D"}, "0,05"},  // the line naming the label comes first
        {{2, 3, "X"}, "0,02"},                             // a line without a label: any label
        {{2, 3, ""}, "0,02"},      {{4, 1, "Rund"}, "-"},  // one tolerance only: ignored
    };
    for (const auto& c : cases) {
        const tolerance_pair* found = alternate_tolerances(s, c.which);
        EXPECT_EQ(found ? shown(found->upper) : "-", c.upper)
            << c.which.number << "/" << c.which.measurement << " " << c.which.label;
    }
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
        c.add(static_cast<double>(k), k == 2, from[k]);
    for (std::size_t k = 0; k < from.size(); ++k)
        EXPECT_EQ(c.protocol_of(k), from[k]) << k;
    EXPECT_EQ(c.anchors.size(), 3u);
    EXPECT_EQ(c.outside, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(c.out_of_tol, 1);

    characteristic everywhere;
    for (std::uint32_t p = 0; p < 1000; ++p)
        everywhere.add(1.0, false, p);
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

// The report's text: markup characters as entities, line ends as blanks; a
// file name as tabread's table shows it (on Linux a UTF-8 name in the page's
// Windows-1252, what that cannot hold as a reference), other text unchanged.
TEST(HtmlText, EscapesTextAndShowsNamesAsTabreadDoes)
{
    const bool utf8 = platform::names_are_utf8;
    const struct {
        const char* text;
        bool file_name;
        const char* html;
    } cases[] = {
        {"a<b> & \"c\"", false, "a&lt;b&gt; &amp; &quot;c&quot;"},
        {"two\r\nlines", false, "two  lines"},
        {"R&D\\p\xC3\xBC"
         "fung.txt",
         true,
         utf8 ? "R&amp;D\\p\xFC"
                "fung.txt"
              : "R&amp;D\\p\xC3\xBC"
                "fung.txt"},
        {"\xE4\xB8\xAD.txt", true, utf8 ? "&#x4E2D;.txt" : "\xE4\xB8\xAD.txt"},
        {"\xFC.txt", true, "\xFC.txt"},  // no UTF-8: the bytes as they are
        {"p\xC3\xBC", false, "p\xC3\xBC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(html_text(c.text, c.file_name), c.html) << c.text;
}

}  // namespace
}  // namespace tabulix::tallybook

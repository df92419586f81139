/*
 * Checks how lines of a measurement printout become table rows. The first tests run the number and
 * text helpers over tables of cases; the later ones build whole lines with each text at a fixed
 * column and pass them through feeder. It classifies each line, hands it to the matching handler
 * and copies the record whenever a row came out, and the tests then compare the record's texts.
 * One tabread_run carries recognition, history and element data from line to line, so the order of
 * the lines is part of what is tested.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tabread/printout.h"
#include "protocol/columns.h"
#include "tabread/recognition.h"

namespace tabulix::tabread {
namespace {

using test::layout;

TEST(ParseTabreadAngle, DegreesMinutesSeconds)
{
    // An octal escape takes at most three digits, so "\26030" is the degree sign followed by the
    // minutes 30. A hex escape has no such limit and would swallow following digits, which is why
    // "\xB0" appears only before an apostrophe. Worked case: 1 degree 23'45.6 is 1 + 23/60 +
    // 45.6/3600 = 1.396.
    struct {
        std::string_view token;
        double degrees;
    } const cases[] = {
        {" 12\26030'00", 12.5},
        {" -12\26030'00", -12.5},
        {" 1\26023'45.6", 1.396},
        {" -0\26030'00", -0.5},  // the sign of zero degrees counts
        {"-0\2600'30", -1 / 120.0},
        {" 0\26030'00", 0.5},
        {"1\2605'7.25", 1 + 5 / 60.0 + 7.25 / 3600.0},
        {"\xB0'", 0.0},
        {" 45\26030", 0.0},       // no apostrophe
        {" 45'30", 0.0},          // no degree sign
        {"45'1\26030'00", 45.5},  // the degrees text "45'1" reads as 45
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.token << "'");
        // Sixtieths and 3600ths have no exact binary form, so the sum is compared within a small
        // absolute tolerance.
        EXPECT_NEAR(parse_tabread_angle(c.token), c.degrees, 1e-12);
    }
}

TEST(TabreadFieldValue, DecimalAndAngleLines)
{
    // Columns 6 to 20 take in both the word at column 6 and the nominal at 13 to 20. The expected
    // 10.0 shows that the word does not disturb the number.
    const std::string decimal = layout({{1, "   1"}, {6, "Abcdef"}, {13, "  10.000"}, {68, "  10.012"}});
    EXPECT_DOUBLE_EQ(tabread_field_value(decimal, 6, 20), 10.0);
    EXPECT_DOUBLE_EQ(tabread_field_value(decimal, 62, 75), 10.012);
    EXPECT_DOUBLE_EQ(tabread_field_value(decimal, 100, 112), 0.0);  // line too short

    const std::string angle = layout({{1, "   1"}, {12, " 45\26030'00"}, {39, "0\2601'0"}, {67, " 45\26029'24"}});
    // The angle expectations below hold only if the line is recognised as an angle line, so the
    // test stops here otherwise. The actual value is 45 + 29/60 + 24/3600 = 45.49.
    ASSERT_EQ(is_tabread_angle_line(angle), 1);
    EXPECT_DOUBLE_EQ(tabread_field_value(angle, 6, 20), 45.5);
    EXPECT_DOUBLE_EQ(tabread_field_value(angle, 62, 75), 45.49);
    EXPECT_NEAR(tabread_field_value(angle, 28, 43), 1 / 60.0, 1e-15);
    // A field without degree sign and apostrophe reads as 0 in an angle line.
    const std::string mixed = layout({{1, "   1"}, {12, " 45\26030'00"}, {39, "0.020"}, {67, " 45\26029'24"}});
    // Read as a decimal this field would give 0.02; the kind of the line decides how its fields
    // are read, not the look of the single field.
    EXPECT_DOUBLE_EQ(tabread_field_value(mixed, 28, 43), 0.0);
}

TEST(TextOperations, Table)
{
    // The bounds a and b are columns counted from 1, both inclusive, and may reach past the end of
    // the text. For "  M 10 x 5.0" the last blank is column 9, so the text before it, without its
    // leading blanks, is "M 10 x". In "H7   " column 5 is ignored and the blank in column 4
    // counts, which leaves "H7".
    struct {
        const char* name;
        void (*operation)(std::string&, std::string_view, int, int);
        std::string_view text;
        int a, b;
        std::string_view result;
    } const cases[] = {
        {"trimmed: last character dropped, trailing blanks", trimmed_field, "  Kreis   x", 1, 11, "  Kreis"},
        {"trimmed: short text", trimmed_field, "ab", 1, 38, "a"},
        {"trimmed: empty", trimmed_field, "", 1, 38, ""},
        {"before last blank: nominal with a sign", text_before_last_blank, "     \xD8      10.000", 4, 18, "\xD8"},
        {"before last blank: plain nominal", text_before_last_blank, "              10.000", 6, 20, ""},
        {"before last blank: H7", text_before_last_blank, "H7   ", 1, 5, "H7"},
        {"before last blank: right-aligned H7", text_before_last_blank, "   H7", 1, 5, ""},
        {"before last blank: the last character is not looked at", text_before_last_blank, "ab ", 1, 3, ""},
        {"before last blank: words", text_before_last_blank, "  M 10 x 5.0", 1, 12, "M 10 x"},
        {"blankless", blankless, "  1 2 ", 1, 6, "12"},
        {"blankless beyond the end", blankless, "  1", 1, 4, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content must be replaced even where the result is empty.
        std::string dest = "old";
        c.operation(dest, c.text, c.a, c.b);
        EXPECT_EQ(dest, c.result);
    }
}

TEST(EffectiveLengthParts, BeforeAndAfterTheLastSlash)
{
    // The text starts at column 45. In "         25.0/10" the slash falls on column 58, the 1 on
    // 59 and the 0 on 60, so the second part reads as 1.
    struct {
        std::string line;
        double first, second;
    } const cases[] = {
        {layout({{45, "   12.5/   8.25"}, {61, "x"}}), 12.5, 8.25},
        {layout({{45, "   12.5"}}), 12.5, 0.0},
        {layout({{45, "         25.0/10"}, {61, "more"}}), 25.0, 1.0},  // column 60 is not read
        {layout({{45, "  1/2/3"}}), 1.0, 3.0},                          // "  1/2" before the last slash reads as 1
        {"short\n", 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Neither length can be -1, so a part left unwritten, for instance on the short line,
        // would show up.
        double first = -1;
        double second = -1;
        effective_length_parts(c.line, first, second);
        EXPECT_DOUBLE_EQ(first, c.first);
        EXPECT_DOUBLE_EQ(second, c.second);
    }
}

// --- handlers -------------------------------------------------------------

// Plain printout lines.
std::string range_line(std::string_view element, std::string_view range, std::string_view points = "  8")
{
    // The reference starts at column 47 although its field begins at 45, so the plain rows show it
    // with two leading blanks, as "  REF-P".
    return layout({{6, "Kreis"}, {39, element}, {47, "REF-P"}, {58, points}, {67, range}, {77, "Kreis oben"}});
}

std::string element_line(std::string_view number, std::string_view word, std::string_view text = "")
{
    return layout({{1, number}, {6, word}, {77, text}});
}

// Tolerances, deviation and percentage are fixed texts. They agree with each other (0.012 is 60
// percent of 0.020) but with the nominal and actual only for the pair 10.000 and 10.012.
std::string measurement_line(std::string_view number, std::string_view nominal, std::string_view actual)
{
    return layout(
        {{1, number}, {13, nominal}, {36, "   0.020"}, {55, "-0.010"}, {68, actual}, {86, " 0.012"}, {93, "   60"}});
}

// Quartis printout range lines: reference in columns 48-56.
std::string quartis_range_line(std::string_view element, std::string_view range)
{
    // "REF-Q" fills five of the nine reference columns. The record keeps the other four as blanks,
    // hence "REF-Q    " in the expected rows.
    return layout({{6, "Kreis"}, {39, element}, {48, "REF-Q"}, {58, "  5"}, {67, range}});
}

// Feeds lines as the main flow does (history, classification, dispatch of
// kinds 1-3) and keeps a copy of the record of every row written.
struct feeder {
    // Kept across calls of feed, so a later call continues the same printout; a fresh printout
    // needs a new feeder.
    tabread_run run;
    std::vector<table_record> rows;

    explicit feeder(int quartis, int all_rows = 0)
    {
        run.settings.quartis = quartis;
        run.settings.table.column_count = 1;
        run.all_rows = all_rows;
    }

    void feed(std::initializer_list<std::string> lines)
    {
        std::string current;
        // Works on a copy, because the elements of an initializer_list are const.
        for (std::string line : lines) {
            const int kind = classify_tabread_line(line, run.settings, run.recognition);
            if (kind == kind_other) {
                // A line of no known kind ends both runs, so the next measurement or range line
                // counts as the first of a new one.
                run.recognition.measurement_run = 0;
                run.printout.range_run = 0;
            } else if (kind == kind_range) {
                handle_range_line(run, line);
            } else if (kind == kind_element) {
                handle_element_line(run, line);
            } else if (kind == kind_measurement) {
                handle_measurement_line(run, line);
            }
            // Table text in the output is the sign that the handler wrote a row. It is cleared
            // right after, otherwise the next line would be counted as a row too.
            if (!run.output.html.empty())
                rows.push_back(run.output.record);
            run.output.html.clear();
            // Shifted from the oldest to the newest, since the other order would overwrite lines
            // before they are passed on. This comes after the dispatch, so a handler finds in
            // previous the line before its own.
            run.history.third_previous = run.history.second_previous;
            run.history.second_previous = run.history.previous;
            run.history.previous = line;
        }
    }
};

TEST(PlainPrintout, TwoRangeLinesElementLineAndMeasurements)
{
    feeder f(0);
    f.feed({range_line("KR_1", "    0.012"), range_line("KR_2", "    0.008", " 12"),
            element_line("  12", "Rundheit", "Welle"), measurement_line("   1", "  10.000", "  10.012"),
            measurement_line("   2", "  20.000", "  20.030")});
    // ASSERT rather than EXPECT, because the rows are indexed below and a missing one would be
    // read out of bounds.
    ASSERT_EQ(f.rows.size(), 2u);
    for (const table_record& r : f.rows) {
        EXPECT_EQ(r.number, "12");
        EXPECT_EQ(r.element1, "KR_1");
        // Numbers come out with a decimal comma and without trailing zeros: "0.012" becomes
        // "0,012" and "10.000" becomes "10".
        EXPECT_EQ(r.spannweite1, "0,012");
        EXPECT_EQ(r.element2, "KR_2");
        EXPECT_EQ(r.spannweite2, "0,008");
        EXPECT_EQ(r.points1, "8");
        EXPECT_EQ(r.points2, "12");
        EXPECT_EQ(r.bezug1, "  REF-P");
        EXPECT_EQ(r.element_art1, "Kreis");
        EXPECT_EQ(r.element_name1, "Kreis oben");
        EXPECT_EQ(r.mass_named, "Welle");
        EXPECT_EQ(r.toleranz_art, "Rundheit");
    }
    EXPECT_EQ(f.rows[0].measurement, "1");
    EXPECT_EQ(f.rows[0].count, "1");
    EXPECT_EQ(f.rows[0].nominal, "10");
    EXPECT_EQ(f.rows[0].value, "10,012");
    EXPECT_EQ(f.rows[0].up_tol, "0,02");
    EXPECT_EQ(f.rows[0].low_tol, "-0,01");
    EXPECT_EQ(f.rows[0].diff, "0,012");
    EXPECT_EQ(f.rows[0].out_tol, "0");
    EXPECT_EQ(f.rows[0].prozent, "60");
    EXPECT_EQ(f.rows[1].value, "20,03");
    EXPECT_EQ(f.rows[1].count, "2");
}

TEST(PlainPrintout, SingleRangeLineClearsTheSecondElement)
{
    feeder f(0);
    f.feed({range_line("KR_1", "    0.012"), range_line("KR_2", "    0.008"), element_line("   5", "Kreis"),
            measurement_line("   1", "  10.000", "  10.012"), range_line("KR_3", "    0.004"),
            element_line("   6", "Kreis"), measurement_line("   1", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 2u);
    // KR_3 stands alone before its element line and takes the first place. The second must not
    // keep KR_2 from the block before: its name, range and points become "0", its reference empty.
    EXPECT_EQ(f.rows[1].element1, "KR_3");
    EXPECT_EQ(f.rows[1].spannweite1, "0,004");
    EXPECT_EQ(f.rows[1].element2, "0");
    EXPECT_EQ(f.rows[1].spannweite2, "0");
    EXPECT_EQ(f.rows[1].points2, "0");
    EXPECT_EQ(f.rows[1].bezug2, "");
}

TEST(PlainPrintout, SecondElementLineClearsElementData)
{
    feeder f(0);
    // No range line stands between the two element lines, so the data of KR_1 belongs to the first
    // one only. The second row loses reference, kind, name, range and points, but the element's
    // short name KR_1 stays.
    f.feed({range_line("KR_1", "    0.012"), element_line("   5", "Kreis", "A"),
            measurement_line("   1", "  10.000", "  10.012"), element_line("   6", "Kreis", "B"),
            measurement_line("   1", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 2u);
    EXPECT_EQ(f.rows[0].spannweite1, "0,012");
    EXPECT_EQ(f.rows[0].bezug1, "  REF-P");
    const table_record& b = f.rows[1];
    EXPECT_EQ(b.mass_named, "B");
    EXPECT_EQ(b.bezug1, "");
    EXPECT_EQ(b.element_art1, "");
    EXPECT_EQ(b.element_name1, "");
    EXPECT_EQ(b.spannweite1, "0");
    EXPECT_EQ(b.points1, "0");
    EXPECT_EQ(b.element1, "KR_1");
}

TEST(PlainPrintout, ElementLineBeforeAnyRangeLineShowsNoElementData)
{
    feeder f(0);
    f.feed({element_line("   5", "Kreis"), measurement_line("   1", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 1u);
    EXPECT_EQ(f.rows[0].element1, "");
    EXPECT_EQ(f.rows[0].spannweite1, "0");
}

TEST(PlainPrintout, UnnumberedAndNegativeMeasurementLines)
{
    // With all_rows the line with a blank number gives a row numbered 0. The line numbered -1
    // gives none in either setting, so one row is expected, not two.
    for (int all_rows : {0, 1}) {
        feeder f(0, all_rows);
        f.feed({measurement_line("    ", "  10.000", "  10.012"), measurement_line("  -1", "  10.000", "  10.012")});
        ASSERT_EQ(f.rows.size(), all_rows > 0 ? 1u : 0u);
        if (all_rows > 0) {
            EXPECT_EQ(f.rows[0].measurement, "0");
            EXPECT_EQ(f.rows[0].count, "1");
        }
    }
}

TEST(PlainPrintout, MeasurementTexts)
{
    feeder f(0);
    std::string line = measurement_line("  7 ", "  10.000", "  10.012");
    // String positions count from 0, so 21 is column 22 and 5 is column 6. Each replacement is as
    // long as what it replaces, which keeps the later columns in place.
    line.replace(21, 5, "H7   ");
    line.replace(5, 3, "M10");
    f.feed({line});
    ASSERT_EQ(f.rows.size(), 1u);
    EXPECT_EQ(f.rows[0].toleranz_feld, "H7");
    EXPECT_EQ(f.rows[0].pre_dat, "M10");
    EXPECT_EQ(f.rows[0].measurement, "7");
}

TEST(PlainPrintout, ElementLineEffectiveLengthAndMassCorrect)
{
    feeder f(0);
    // With this setting the hyphen in the number "12-3" comes out as an underscore.
    f.run.settings.mass_correct = 1;
    f.feed({layout({{1, "12-3"}, {6, "Ebenheit"}, {45, "         25.0/10"}, {61, "x"}}),
            measurement_line("   1", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 1u);
    EXPECT_EQ(f.rows[0].number, "12_3");
    EXPECT_EQ(f.rows[0].wirklaenge1, "25");
    EXPECT_EQ(f.rows[0].wirklaenge2, "1");
    EXPECT_EQ(f.rows[0].toleranz_art, "Ebenheit");
}

TEST(QuartisPrintout, BlockWithTwoElements)
{
    feeder f(1);
    // When the first measurement line is handled, the history holds the line with number 12, then
    // KR_2, then KR_1, newest first. The two later measurement lines push these out, yet their
    // rows must show the same block.
    f.feed({"Text\n", quartis_range_line("KR_1", "    0.012"), quartis_range_line("KR_2", "    0.008"),
            "12 Position    Kreis\n", measurement_line("   1", "  10.000", "  10.012"),
            measurement_line("   2", "  10.000", "  10.012"), measurement_line("   3", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 3u);
    for (const table_record& r : f.rows) {
        EXPECT_EQ(r.number, "12");
        EXPECT_EQ(r.element1, "KR_1");
        EXPECT_EQ(r.spannweite1, "0,012");
        EXPECT_EQ(r.element2, "KR_2");
        EXPECT_EQ(r.spannweite2, "0,008");
        EXPECT_EQ(r.bezug1, "REF-Q    ");
        EXPECT_EQ(r.points1, "5");
        EXPECT_EQ(r.toleranz_art, "Position    Kreis");
    }
    EXPECT_EQ(f.rows[2].measurement, "3");
}

TEST(QuartisPrintout, BlockWithOneElementAndIndentedBlockLine)
{
    feeder f(1);
    // KR_1 and KR_2 stand before "Text" and so outside the block; only PT_7 directly precedes the
    // line with the number. That line may be indented, and its hyphen stays in "12-4".
    f.feed({quartis_range_line("KR_1", "    0.012"), quartis_range_line("KR_2", "    0.008"), "Text\n",
            quartis_range_line("PT_7", "    0.004"), "   12-4 Ebenheit\n",
            measurement_line("   1", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 1u);
    EXPECT_EQ(f.rows[0].element1, "PT_7");
    EXPECT_EQ(f.rows[0].spannweite1, "0,004");
    EXPECT_EQ(f.rows[0].element2, "0");
    EXPECT_EQ(f.rows[0].spannweite2, "0");
    EXPECT_EQ(f.rows[0].number, "12-4");
    EXPECT_EQ(f.rows[0].toleranz_art, "Ebenheit");
}

TEST(QuartisPrintout, BlockWithoutElementsKeepsTheNames)
{
    feeder f(1);
    f.feed({"Text\n", quartis_range_line("KR_1", "    0.012"), quartis_range_line("KR_2", "    0.008"), "12 Position\n",
            measurement_line("   1", "  10.000", "  10.012"), "Text\n", "13 Ebenheit\n",
            measurement_line("   1", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 2u);
    const table_record& r = f.rows[1];
    EXPECT_EQ(r.number, "13");
    // Unlike a block with one element, which sets the second name to "0", a block with none leaves
    // both names standing and resets only ranges and references.
    EXPECT_EQ(r.element1, "KR_1");
    EXPECT_EQ(r.element2, "KR_2");
    EXPECT_EQ(r.spannweite1, "0");
    EXPECT_EQ(r.spannweite2, "0");
    EXPECT_EQ(r.bezug1, "");
}

TEST(QuartisPrintout, FirstMeasurementNumberZeroStartsNoBlock)
{
    // all_rows is needed here, since otherwise the measurement line without a number would give no
    // row.
    feeder f(1, 1);
    f.feed({"12 Position\n", measurement_line("   1", "  10.000", "  10.012"), "Text\n", "13 Ebenheit\n",
            measurement_line("    ", "  10.000", "  10.012"), measurement_line("   2", "  10.000", "  10.012")});
    ASSERT_EQ(f.rows.size(), 3u);
    // The row still carries 12 although "13 Ebenheit" stands right before it: a run that opens
    // with number 0 does not take over the new block line.
    EXPECT_EQ(f.rows[1].number, "12");
    EXPECT_EQ(f.rows[1].measurement, "0");
    EXPECT_EQ(f.rows[2].number, "12");  // the second line of the run starts no block either
}

}  // namespace
}  // namespace tabulix::tabread

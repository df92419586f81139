/*
 * Checks how a line of input is recognised: first the single tests for range lines, index fields,
 * integers and angles, then the correction and splitting of lines, and last the classifier that
 * brings a line to one kind. Printout lines are recognised by what stands in fixed columns,
 * counted from 1, and export lines by their number of semicolons. The recognition_state passed in
 * outlives a call: it keeps the split fields and the count of measurement lines, so the order of
 * the lines matters wherever a test reuses it.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/columns.h"
#include "tabread/recognition.h"

namespace tabulix::tabread {
namespace {

using test::layout;

// Measurement line: number in 1-4, nominal in 13-20, actual value in 68-75.
std::string measurement(std::string_view number = "   1")
{
    // The number field is four characters wide and the two values eight each, so another number
    // must also be four characters long to end in column 4.
    return layout({{1, number}, {13, "  10.000"}, {68, "  10.012"}});
}

// Short-form range line: a word from column 6 and an element in 39-46.
std::string short_range(std::string_view element) { return layout({{6, "Kreis"}, {39, element}}); }

// Long-form range line: point count ending in column 60, range in 67-75.
std::string long_range(std::string_view count, std::string_view range, std::string_view element = "KR_1")
{
    // The count is three characters from column 58 and the range nine from column 67, so a test
    // moves a digit out of column 60 by padding the count on the right, as in " 8 ".
    return layout({{6, "Kreis"}, {39, element}, {58, count}, {67, range}});
}

// Field texts count from 0 but positions from 1, so position 1 holds f0 and position 61 holds f60.
// The text "last" stands behind the final semicolon.
std::string semicolons(int count)
{
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += 'f';
        line += std::to_string(i);
        line += ';';
    }
    line += "last\n";
    return line;
}

TEST(IsTabreadRangeLine, ShortAndLongForms)
{
    // The replace call counts from 0, so its position 6 is column 7, inside the word that has to
    // fill columns 6 to 9. The range needs a decimal point, and not in column 67: "1.0123456" has
    // it in column 68 and passes, ".01234567" does not.
    struct {
        const char* name;
        std::string line;
        int expected;
    } const cases[] = {
        {"short form", short_range("KR_12"), 1},
        {"short form, element index 0", short_range("KR_0"), 0},
        {"short form, negative index", short_range("KR_-3"), 0},
        {"short form, element without underscore", short_range("     7"), 1},
        {"short form, text after column 47", layout({{6, "Kreis"}, {39, "KR_12"}, {50, "x"}}), 0},
        {"short form, blanks after column 47", layout({{6, "Kreis"}, {39, "KR_12"}, {50, "   "}}), 1},
        {"blank in columns 6-9", short_range("KR_1").replace(6, 1, " "), 0},
        {"digit in column 6", layout({{6, "1reis"}, {39, "KR_1"}}), 0},
        {"text in column 3", layout({{3, "x"}, {6, "Kreis"}, {39, "KR_1"}}), 0},
        {"long form", long_range("  8", "   0.0123"), 1},
        {"long form, comma in the range", long_range("  8", "   0,0123"), 0},
        {"long form, no digit in column 60", long_range(" 8 ", "   0.0123"), 0},
        {"long form, minus in column 60", long_range("  -", "   0.0123"), 1},
        {"long form, point in column 67", long_range("  8", ".01234567"), 0},
        {"long form, seven decimals", long_range("  8", "1.0123456"), 1},
        // Without an index field the line is tested in the short form, which
        // the text after column 47 cannot make up for.
        {"long form without an index field", long_range("  8", "   0.0123", "KR_A"), 0},
        {"element line", layout({{1, "  12"}, {6, "Kreis"}, {39, "KR_1"}}), 0},
        {"short line: columns 6-9 beyond the end are text", "     Kr\n", 0},
        {"empty line", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_tabread_range_line(c.line), c.expected);
    }
}

TEST(IsIndexField, WholeNumberAfterTheLastUnderscore)
{
    // Without an underscore the whole text is taken as the number. The number must be above 0, and
    // a decimal point behind it rules the field out, as in KR_12.0, while a letter or a blank
    // behind it does not.
    struct {
        std::string_view text;
        int expected;
    } const cases[] = {
        {"   1.5", 0}, {"  A1", 0}, {"  7", 1},  {"KR_12", 1}, {"KR_1A", 1},  {"KR_0", 0},   {"KR_-3", 0},
        {"A_B_3", 1},  {"KR_", 0},  {"    ", 0}, {"", 0},      {"KR_1 x", 1}, {"PT_3\n", 1}, {"KR_12.0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(is_index_field(c.text), c.expected);
    }
}

TEST(IsIntegerToken, FirstTokenDigitsButTheLast)
{
    // The last character of the token is not checked, so 1x, a lone x and a lone minus pass,
    // whereas x1 and 12a3 fail on a letter further in front. One leading minus is allowed, and
    // text after the first token is ignored.
    struct {
        std::string_view text;
        int expected;
    } const cases[] = {
        {"12", 1}, {"  12  x", 1}, {"\t-12", 1}, {"1x", 1}, {"x", 1},    {"-", 1},
        {"x1", 0}, {"1.2", 0},     {"--1", 0},   {"", 0},   {" \t ", 0}, {"12a3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(is_integer_token(c.text), c.expected);
    }
}

TEST(IsAngleText, DegreeSignThenApostrophe)
{
    // The degree sign is written in octal where a digit follows, because an octal escape ends
    // after three digits while a hexadecimal one would take the next digits too. No digits are
    // required around the two signs, and a decimal point may stand in the seconds.
    struct {
        std::string_view text;
        int expected;
    } const cases[] = {
        {" 12\26030'45", 1}, {"1\2605'7.25", 1},  {"\xB0'", 1}, {" -45\26030'00", 1}, {"45\26030", 0},  // no apostrophe
        {"45'30\xB0", 0},                          // apostrophe before the degree sign
        {"4x\26030'00", 0},  {"45\26030'00'", 0},  // a second apostrophe is a foreign character
        {"  10.000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(is_angle_text(c.text), c.expected);
    }
}

TEST(IsTabreadAngleLine, BothFieldsAndThePrefix)
{
    // Both angles are nine characters long and fill columns 12 to 20 and 67 to 75. The lines below
    // change one part at a time: an angle without its apostrophe, or a letter in the number
    // columns, is enough to fail. The last line's second angle has only seven characters and ends
    // in column 73.
    const std::string angle = layout({{1, "   1"}, {12, " 45\26030'00"}, {67, " 45\26029'58"}});
    EXPECT_EQ(is_tabread_angle_line(angle), 1);
    EXPECT_EQ(is_tabread_angle_line(layout({{1, "   1"}, {12, "    45\26030"}, {67, " 45\26029'58"}})), 0);
    EXPECT_EQ(is_tabread_angle_line(layout({{1, "   1"}, {12, " 45\26030'00"}, {67, "    45\26029"}})), 0);
    EXPECT_EQ(is_tabread_angle_line(layout({{1, "  x1"}, {12, " 45\26030'00"}, {67, " 45\26029'58"}})), 0);
    // Angles of any width and position within the fields.
    EXPECT_EQ(is_tabread_angle_line(layout({{1, "   1"}, {12, "1\2605'7.25"}, {69, "123\2605'7"}})), 1);
    // Column 75 must exist.
    EXPECT_EQ(is_tabread_angle_line(layout({{1, "   1"}, {12, " 45\26030'00"}, {67, " 45\2602'5"}})), 0);
}

TEST(CorrectQuartisLine, ThreeBlanksBeforeSharpSRAndD)
{
    std::string copy;
    correct_quartis_line(copy, "dr\xDFx\n");
    EXPECT_EQ(copy, "   d   r   \xDFx\n");
    // The copy is replaced and not appended to, so nothing of the first line remains.
    correct_quartis_line(copy, "abc");
    EXPECT_EQ(copy, "abc");
}

TEST(SplitQuartisRow, FieldsBeforeEachSemicolon)
{
    // The count is the number of semicolons plus one, except that a semicolon ending the line adds
    // nothing: "A;" gives 1, "A;B;C;" with a line end gives 4. Quotes do not protect a semicolon,
    // so a quoted "x;y" becomes two fields whether or not the quotes are removed.
    struct {
        const char* name;
        std::string line;
        bool remove_quotes;
        int count;
        std::vector<std::string> fields;  // positions 1, 2, ...
    } const cases[] = {
        {"text after the last semicolon is not stored", "A;B;C", false, 3, {"A", "B"}},
        {"line end after the last semicolon", "A;B;C;\n", false, 4, {"A", "B", "C"}},
        {"empty fields", ";;x;\n", false, 4, {"", "", "x"}},
        {"no semicolon", "plain text\n", false, 1, {}},
        {"semicolon as last character", "A;", false, 1, {}},
        {"quotes kept", "\"x;y\";z;\n", false, 4, {"\"x", "y\"", "z"}},
        {"quotes removed", "\"x;y\";\"12,5\";\n", true, 4, {"x", "y", "12,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own state, because fields of an earlier line stay in place where a
        // later one is shorter.
        recognition_state state;
        EXPECT_EQ(split_quartis_row(c.line, c.remove_quotes, state), c.count);
        // Position 0 of the table is not used for a field, hence the shift by one.
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(state.fields[i + 1], c.fields[i]) << "field " << i + 1;
        // This is set even for a line without a semicolon, which stores no field.
        EXPECT_TRUE(state.any_split);
    }
}

TEST(SplitQuartisRow, AtMostSixtyOneFieldsAndHigherPositionsKept)
{
    recognition_state state;
    EXPECT_EQ(split_quartis_row(semicolons(70), false, state), 61);
    EXPECT_EQ(state.fields[61], "f60");
    EXPECT_EQ(state.fields[0], "");
    // Only positions 1 and 2 are overwritten here. Code that reads a higher position after a short
    // line gets the text of an earlier line.
    EXPECT_EQ(split_quartis_row("a;b;\n", false, state), 3);
    EXPECT_EQ(state.fields[1], "a");
    EXPECT_EQ(state.fields[3], "f2");  // left by the longer line
}

TEST(QuartisFieldText, PositionsOutsideTheTableAreEmpty)
{
    recognition_state state;
    split_quartis_row(semicolons(70), false, state);
    EXPECT_EQ(quartis_field_text(state, 1), "f0");
    EXPECT_EQ(quartis_field_text(state, 61), "f60");
    // Field numbers from the settings are not limited to the table, so a lookup with 0 or a number
    // above 61 has to give an empty text.
    for (int position : {0, 62, 1000, -1})
        EXPECT_EQ(quartis_field_text(state, position), "") << position;
}

TEST(SplitQuartisRow, LongFieldKeptWhole)
{
    recognition_state state;
    const std::string field(600, 'x');
    split_quartis_row(field + ";y;\n", false, state);
    EXPECT_EQ(state.fields[1], field);
}

struct classify_case {
    const char* name;
    int quartis;
    std::string line;
    int kind;
    // Empty means that the line stays unchanged, except for a data row, where it means that the
    // line was emptied.
    std::string line_after;  // the line as classification leaves it
};

TEST(ClassifyTabreadLine, KindsByMode)
{
    // A measurement line whose nominal value stands three columns too far left
    // after an "r" that the Quartis correction shifts.
    const std::string shifted = layout({{1, "   1"}, {6, "r"}, {10, "  10.000"}, {65, "  10.012"}});
    // The three blanks move the r from column 6 to 9 and all that follows it by three columns: 10
    // becomes 13 and 65 becomes 68, the columns of a measurement line.
    const std::string corrected = layout({{1, "   1"}, {6, "   r"}, {13, "  10.000"}, {68, "  10.012"}});
    // Measurement lines are found in both modes and go before element lines. Data rows need mode
    // 1, element and range lines mode 0. The range line in Quartis mode contains an r but comes
    // back unchanged: a corrected copy replaces the line only if it makes a measurement line.
    const classify_case cases[] = {
        {"ten semicolons: data row, emptied", 1, semicolons(10), kind_quartis_row, ""},
        {"nine semicolons: text line", 1, semicolons(9), kind_other, semicolons(9)},
        {"data rows only in Quartis mode", 0, semicolons(10), kind_other, semicolons(10)},
        {"element line in Quartis mode", 1, layout({{1, "  12"}, {6, "Kreis"}}), kind_other, ""},
        {"element line in plain mode", 0, layout({{1, "  12"}, {6, "Kreis"}}), kind_element, ""},
        {"range line in plain mode", 0, short_range("KR_1"), kind_range, ""},
        {"range line in Quartis mode", 1, short_range("KR_1"), kind_other, ""},
        {"measurement line, plain", 0, measurement(), kind_measurement, ""},
        {"measurement line, Quartis", 1, measurement(), kind_measurement, ""},
        {"measurement and element shape", 0, layout({{1, "  12"}, {6, "Kreis"}, {13, "  10.000"}, {68, "  10.012"}}),
         kind_measurement, ""},
        {"corrected line", 1, shifted, kind_measurement, corrected},
        {"no correction in plain mode", 0, shifted, kind_other, shifted},
        {"shift within columns 1-5 makes the number columns", 1,
         layout({{1, "  1"}, {4, "d"}, {10, "  10.000"}, {65, "  10.012"}}), kind_measurement,
         layout({{1, "  1"}, {7, "d"}, {13, "  10.000"}, {68, "  10.012"}})},
        {"shift that puts a letter into columns 1-4", 1, layout({{1, "d  1"}, {7, "  10.000"}, {62, "  10.012"}}),
         kind_other, ""},
        {"Quartis off (2): neither data rows nor element lines", 2, layout({{1, "  12"}, {6, "Kreis"}}), kind_other,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabread_settings settings;
        settings.quartis = c.quartis;
        recognition_state state;
        // Classification may empty or replace the line, so it gets a copy and the case keeps its
        // text.
        std::string line = c.line;
        EXPECT_EQ(classify_tabread_line(line, settings, state), c.kind);
        EXPECT_EQ(line, c.kind == kind_quartis_row || !c.line_after.empty() ? c.line_after : c.line);
    }
}

TEST(ClassifyTabreadLine, CorrectionSwitchesAndLengthLimit)
{
    const std::string shifted = layout({{1, "   1"}, {6, "r"}, {10, "  10.000"}, {65, "  10.012"}});
    tabread_settings settings;
    recognition_state state;

    settings.quartis_correct = 0;
    std::string line = shifted;
    EXPECT_EQ(classify_tabread_line(line, settings, state), kind_other);
    EXPECT_EQ(line, shifted);

    // A copy of 256 characters or more is dropped.
    settings.quartis_correct = 1;
    std::string long_line = shifted;
    // Filling up to 252 characters with x, which is not shifted, leaves the r as the only letter
    // that adds blanks. The copy then has 252 + 3 = 255 characters, the longest that is still
    // used.
    long_line.insert(long_line.size() - 1, std::string(252 - long_line.size(), 'x'));
    ASSERT_EQ(long_line.size() + 3, 255u);
    line = long_line;
    EXPECT_EQ(classify_tabread_line(line, settings, state), kind_measurement);
    // One more character brings the copy to 256, so it is dropped and the line keeps its old text.
    long_line.insert(long_line.size() - 1, "x");
    line = long_line;
    EXPECT_EQ(classify_tabread_line(line, settings, state), kind_other);
    EXPECT_EQ(line, long_line);

    // A long line with many letters to shift.
    line = std::string(1022, 'r');
    // Each letter grows to four characters, so the copy would need 1022 * 4 = 4088, far above the
    // limit.
    EXPECT_EQ(classify_tabread_line(line, settings, state), kind_other);
    EXPECT_EQ(line, std::string(1022, 'r'));
}

TEST(ClassifyTabreadLine, MinSemikolonsAndQuotes)
{
    tabread_settings settings;
    recognition_state state;
    // The minimum counts semicolons and is itself enough: "a;b;c;d" has three and is a data row,
    // "a;b;c" has two and is not.
    settings.min_semikolons = 3;
    std::string line = "a;b;c;d\n";
    EXPECT_EQ(classify_tabread_line(line, settings, state), kind_quartis_row);
    line = "a;b;c\n";
    EXPECT_EQ(classify_tabread_line(line, settings, state), kind_other);
    EXPECT_EQ(state.fields[2], "b");  // split although not a data row

    // Quotes removed before the count: a quoted semicolon still splits.
    settings.csv_del_apostroph = 1;
    line = "\"a;b\";c\n";
    EXPECT_EQ(classify_tabread_line(line, settings, state), kind_other);
    EXPECT_EQ(state.fields[1], "a");
    EXPECT_EQ(state.fields[2], "b");
}

TEST(ClassifyTabreadLine, MeasurementRun)
{
    tabread_settings settings;
    recognition_state state;
    const std::string lines[] = {measurement(), measurement(), semicolons(10), measurement(), "text\n", measurement()};
    // A data row between measurement lines neither counts nor ends the run, so the count stays at
    // 2 and goes on to 3. A text line sets it back to 0.
    const int runs[] = {1, 2, 2, 3, 0, 1};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        std::string line = lines[i];
        classify_tabread_line(line, settings, state);
        EXPECT_EQ(state.measurement_run, runs[i]) << "line " << i;
    }
}

}  // namespace
}  // namespace tabulix::tabread

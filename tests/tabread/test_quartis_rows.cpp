/*
 * Runs semicolon-separated export lines through classification and row handling, then checks the
 * table record and the HTML rows they leave. The quartis_run helper owns one tabread_run, so split
 * fields, row number and record carry over from one fed line to the next, and a test that needs a
 * fresh start makes a new helper. A line has to be classified before it is handled, because
 * classification splits it into the fields that handling reads. The job number tests read those
 * split fields directly and need no written row.
 */
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tabread/quartis_rows.h"
#include "tabread/recognition.h"

namespace tabulix::tabread {
namespace {

// A data row of the export with the default field positions: the given items
// at their keys' positions, every other field empty.
std::string data_row(const std::map<int, std::string>& items)
{
    // A semicolon follows each field, the last included, so the item of key k stands just before
    // semicolon k. An item at key 3 alone gives ";;4,5;" and then only semicolons.
    std::string line;
    for (int key = 1; key <= quartis_keys; ++key) {
        const auto it = items.find(key);
        if (it != items.end())
            line += it->second;
        line += ';';
    }
    // The line end has to follow the last semicolon, because splitting does not count a semicolon
    // that is the very last character.
    line += '\n';
    return line;
}

// Feeds lines of an export; for each data row keeps the record as its last
// row left it, once per row written.
struct quartis_run {
    tabread_run run;
    std::vector<table_record> rows;

    explicit quartis_run(int all_rows = 0)
    {
        run.all_rows = all_rows;
        // One column without a field is enough, since feed counts "<tr>" and takes the values from
        // the record, not from the cells.
        run.settings.table.column_count = 1;
    }

    // Classifies the line; a data row is handled and its rows collected.
    void feed(std::string line)
    {
        // Classification may change the line, so feed works on its own copy. It also fills
        // run.recognition for a line that is no data row, so such a line can replace split fields
        // although feed returns here.
        if (classify_tabread_line(line, run.settings, run.recognition) != kind_quartis_row)
            return;
        handle_quartis_row(run);
        const std::string_view html(run.output.html);
        // The record pushed is the same for each row of one line, so with all_rows set the values
        // of the earlier rows can only be checked in the HTML.
        for (std::size_t at = html.find("<tr>"); at != std::string_view::npos; at = html.find("<tr>", at + 1))
            rows.push_back(run.output.record);
        // Without clearing, the next feed would find the rows of this line again and collect them
        // twice.
        run.output.html.clear();
    }
};

const int actual1 = component_key(1, comp_actual);
const int nominal1 = component_key(1, comp_nominal);

TEST(HandleQuartisRow, ComponentOneRow)
{
    quartis_run q;
    q.feed(data_row({{job_id, "7"},
                     {id, "12-1"},
                     {type, "Durchmesser"},
                     {descr, "Bohrung"},
                     {eff_length, "12,5"},
                     {component_key(1, comp_prefix), "\xD8"},
                     {nominal1, "10"},
                     {actual1, "10,012"},
                     {component_key(1, comp_upper_tol), "0,02"},
                     {component_key(1, comp_lower_tol), "-0,01"},
                     {component_key(1, comp_deviation), "0,012"},
                     {component_key(1, comp_out_tol), ""},
                     {component_key(1, comp_dev_perc), "87,6"},
                     {tol_elem_id, "KR_1"},
                     {tol_elem_range, "0,004"},
                     {tol_elem_point_count, "16"},
                     {tol_elem_ref, "A"},
                     {tol_elem_type, "Kreis"},
                     {ref_elem1_id, "EB_2"},
                     {ref_elem1_range, "0,002"},
                     {ref_elem1_point_count, "40"},
                     {ref_elem1_ref, "B"},
                     {ref_elem1_type, "Ebene"}}));
    ASSERT_EQ(q.rows.size(), 1u);
    const table_record& r = q.rows[0];
    EXPECT_EQ(r.count, "1");
    EXPECT_EQ(r.number, "12-1");
    EXPECT_EQ(r.measurement, "7");
    EXPECT_EQ(r.nominal, "10");
    EXPECT_EQ(r.value, "10,012");
    EXPECT_EQ(r.up_tol, "0,02");
    EXPECT_EQ(r.low_tol, "-0,01");
    EXPECT_EQ(r.diff, "0,012");
    // The field was passed empty; a numeric field then reads as 0 and is not left blank.
    EXPECT_EQ(r.out_tol, "0");
    // The percentage is cut to its whole part, not rounded: 87,6 gives 87 and not 88.
    EXPECT_EQ(r.prozent, "87");
    EXPECT_EQ(r.pre_dat, "\xD8");
    EXPECT_EQ(r.mass_named, "Bohrung");
    EXPECT_EQ(r.toleranz_art, "Durchmesser");
    EXPECT_EQ(r.wirklaenge1, "12,5");
    EXPECT_EQ(r.wirklaenge2, "0");
    EXPECT_EQ(r.element1, "KR_1");
    EXPECT_EQ(r.spannweite1, "0,004");
    EXPECT_EQ(r.points1, "16");
    EXPECT_EQ(r.bezug1, "A");
    EXPECT_EQ(r.element_art1, "Kreis");
    EXPECT_EQ(r.element2, "EB_2");
    EXPECT_EQ(r.spannweite2, "0,002");
    EXPECT_EQ(r.points2, "40");
    EXPECT_EQ(r.bezug2, "B");
    EXPECT_EQ(r.element_art2, "Ebene");
    EXPECT_EQ(q.run.recognition.measurement_run, 1);
}

TEST(HandleQuartisRow, EmptyActualValueAdvancesTheRowNumberOnly)
{
    quartis_run q;
    // This line has no actual value, so it writes no row but still takes number 1. The next line
    // then gets 2, and its nominal value of 0 shows that the 10 given here does not carry over.
    q.feed(data_row({{job_id, "7"}, {nominal1, "10"}}));
    q.feed(data_row({{job_id, "7"}, {actual1, "1"}}));
    ASSERT_EQ(q.rows.size(), 1u);
    EXPECT_EQ(q.rows[0].count, "2");
    EXPECT_EQ(q.rows[0].nominal, "0");  // an empty value field reads as 0
}

TEST(HandleQuartisRow, AllRowsAddComponentsAndInfoValues)
{
    const std::map<int, std::string> items = {
        {job_id, "7"},
        {id, "12"},
        {actual1, "1"},
        {component_key(2, comp_actual), "5,5"},
        {component_key(2, comp_nominal), "5"},
        {info_key(2, info_actual), "3,25"},
        {info_key(2, info_nominal), "3"},
        {info_key(2, info_prefix), "X"},
        {component_key(1, comp_upper_tol), "0,1"},
        {component_key(2, comp_upper_tol), "0,2"},
    };
    quartis_run off(0);
    off.feed(data_row(items));
    EXPECT_EQ(off.rows.size(), 1u);

    // Collect every row: one data row gives component 1, component 2 and info 2.
    tabread_run run;
    run.all_rows = 1;
    const record_field columns[] = {record_field::count, record_field::measurement, record_field::value,
                                    record_field::up_tol};
    // column_count is both the index of the next free slot and the count, so it stands at 4 after
    // the loop.
    for (record_field field : columns)
        run.settings.table.columns[static_cast<std::size_t>(run.settings.table.column_count++)].field =
            static_cast<int>(field);
    std::string line = data_row(items);
    ASSERT_EQ(classify_tabread_line(line, run.settings, run.recognition), kind_quartis_row);
    handle_quartis_row(run);
    // Only the first row shows job 7; the rows added for component 2 and info 2 have 0 in that
    // column. Each component brings its own upper tolerance, 0,1 and 0,2, and the info row shows 0
    // there.
    EXPECT_EQ(run.output.html,
              "<tr><td>1</td><td>7</td><td>1</td><td>0,1</td></tr>\n"
              "<tr><td>2</td><td>0</td><td>5,5</td><td>0,2</td></tr>\n"
              "<tr><td>3</td><td>0</td><td>3,25</td><td>0</td></tr>\n");
    // The record is left as the info row filled it, while the number still comes from the line's
    // id.
    EXPECT_EQ(run.output.record.pre_dat, "X");
    EXPECT_EQ(run.output.record.nominal, "3");
    EXPECT_EQ(run.output.record.number, "12");
}

TEST(QuartisNumber, Conversions)
{
    // Degrees, minutes and seconds become decimal degrees: 45 degrees 30 minutes is 45 + 30/60 =
    // 45,5, and the minus sign survives zero degrees. A decimal point is accepted, but the result
    // has a comma and no trailing zeros. Reading stops at the first character that does not fit,
    // so 1,2,3 gives 1,2, and a field that starts with a quote gives 0.
    struct {
        std::string_view field;
        bool whole_part;
        std::string_view text;
    } const cases[] = {
        {"10,012", false, "10,012"},
        {"45\26030'00", false, "45,5"},
        {"87,6", true, "87"},
        {"-12,9", true, "-12"},
        {"", false, "0"},
        {"abc", false, "0"},
        {"\"12,5\"", false, "0"},
        {" 2.50", false, "2,5"},
        {"-0,5", true, "0"},
        {"1,2,3", false, "1,2"},
        {"-0\26030'00", false, "-0,5"},
    };
    for (const auto& c : cases) {
        std::string dest;
        quartis_number(dest, c.field, c.whole_part);
        EXPECT_EQ(dest, c.text) << c.field;
    }
}

TEST(HandleQuartisRow, QuotesRemovedOnRequest)
{
    // The row is written in both passes because the field is not empty. With the quotes kept, its
    // text is no number and the value becomes 0.
    for (int remove : {0, 1}) {
        quartis_run q;
        q.run.settings.csv_del_apostroph = remove;
        q.feed(data_row({{actual1, "\"12,5\""}}));
        ASSERT_EQ(q.rows.size(), 1u);
        EXPECT_EQ(q.rows[0].value, remove == 1 ? "12,5" : "0");
    }
}

TEST(HandleQuartisRow, FieldNumbersFromTheSettings)
{
    quartis_run q;
    // Key actual1 now reads position 3, where data_row puts the type item, so 4,5 becomes the
    // value. Position 0 and position 99 both read as empty: that gives 0 for the numeric nominal
    // value but an empty text for the measurement.
    q.run.settings.quartis_field[actual1] = 3;
    q.run.settings.quartis_field[nominal1] = 99;  // no such position: empty
    q.run.settings.quartis_field[job_id] = 0;
    q.feed(data_row({{type, "4,5"}, {nominal1, "10"}}));
    ASSERT_EQ(q.rows.size(), 1u);
    EXPECT_EQ(q.rows[0].value, "4,5");
    EXPECT_EQ(q.rows[0].nominal, "0");
    EXPECT_EQ(q.rows[0].measurement, "");
}

TEST(QuartisJobNumber, Forms)
{
    // A number is filled with zeros in front to four characters, and a minus sign counts as one of
    // them: -5 gives 00-5. Text behind the digits is dropped, text that starts with a letter stays
    // whole, and 00 stays as it is although 0 becomes 0000.
    struct {
        std::string_view job;
        std::optional<std::string> number;
    } const cases[] = {
        {"42", "0042"}, {"12345", "12345"}, {"0", "0000"},      {"A17", "A17"},
        {"00", "00"},   {"-5", "00-5"},     {"", std::nullopt}, {"7x", "0007"},
    };
    for (const auto& c : cases) {
        quartis_run q;
        q.feed(data_row({{job_id, std::string(c.job)}}));
        EXPECT_EQ(quartis_job_number(q.run), c.number) << c.job;
    }
}

TEST(QuartisJobNumber, LastLineReachingTheField)
{
    quartis_run q;
    EXPECT_EQ(quartis_job_number(q.run), std::nullopt);  // nothing split
    q.feed(data_row({{job_id, "42"}}));
    // One semicolon is too few for a data row, yet the line is split and its first field replaces
    // the 42.
    q.feed("Title;x\n");  // a text line reaching field 1
    EXPECT_EQ(quartis_job_number(q.run), "Title");
    q.feed("no semicolon\n");  // stores no field
    EXPECT_EQ(quartis_job_number(q.run), "Title");
}

}  // namespace
}  // namespace tabulix::tabread

/*
 * Checks how table rows are written as HTML: cell texts are encoded, and header rows, paragraphs
 * and data rows are appended to a table_output. Which cell gets which text is decided by the
 * column slots in the settings, while the texts come from the record in the output, from a found
 * search line or from the input file name. The row number is advanced by a call of its own before
 * a row is written. The last two tests cover texts derived from others, a digit run and the
 * snbulle text.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tabread/record.h"
#include "tabread/settings.h"

namespace tabulix::tabread {
namespace {

// Columns count from 1. The column count only grows, so columns may be set in any order, and a
// number that is left out stays an empty column. The slot is returned so that a caller can add a
// search index.
column_slot& set_column(tabread_settings& settings, int n, record_field field, std::string header = "")
{
    column_slot& slot = settings.table.columns[static_cast<std::size_t>(n) - 1];
    slot.field = static_cast<int>(field);
    slot.header = std::move(header);
    if (n > settings.table.column_count)
        settings.table.column_count = n;
    return slot;
}

TEST(EncodeCell, EntitiesAndOtherBytes)
{
    // A blank becomes a non-breaking space, while tab, line feed, apostrophe and bytes such as
    // \xE4 pass through. The last case gives its length explicitly, because a string_view made
    // from the bare literal would end at the zero byte.
    struct {
        std::string_view text;
        std::string_view encoded;
    } const cases[] = {
        {"\xD8 10", "&Oslash;&nbsp;10"},
        {"a\"b&c<d>e", "a&quot;b&amp;c&lt;d&gt;e"},
        {"\xB0\xB1\xB5\xDF\xF8", "&deg;&plusmn;&micro;&szlig;&oslash;"},
        {"\xE4\xFC'\t\n", "\xE4\xFC'\t\n"},  // other bytes unchanged
        {"", ""},
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const auto& c : cases) {
        // The old text shows that the result replaces what was there.
        std::string dest = "old";
        encode_cell(dest, c.text);
        EXPECT_EQ(dest, c.encoded);
    }
    // Eight times as long as its source, whole.
    std::string dest;
    // The entity for \xB1 has eight characters, so 300 of them give 2400 and a cut at some fixed
    // length would show.
    encode_cell(dest, std::string(300, '\xB1'));
    EXPECT_EQ(dest.size(), 2400u);
}

TEST(WriteHeaderRow, HeaderTextsWithoutLineFeeds)
{
    tabread_settings settings;
    // Column 2 is not set but lies below the highest column, so it still gets an empty cell and
    // the later headers keep their places.
    set_column(settings, 1, record_field::number, "Nominal value\n");
    set_column(settings, 3, record_field::value, "Ist\r\n");  // a lone CR stays
    table_output out;
    write_header_row(out, settings);
    EXPECT_EQ(out.html, "<tr><td>Nominal&nbsp;value</td><td></td><td>Ist\r</td></tr>\n");

    settings.table.column_count = 0;
    out.html.clear();
    write_header_row(out, settings);
    EXPECT_EQ(out.html, "<tr></tr>\n");
}

TEST(WriteParagraph, LineWithoutItsLastCharacter)
{
    // The last character is dropped whatever it is, so callers should pass the line with its line
    // end. An empty line has nothing to drop and still gives a paragraph.
    struct {
        std::string_view line;
        std::string_view html;
    } const cases[] = {
        {"Protokoll 17\n", "<p>Protokoll&nbsp;17</p>\n"},
        {" ", "<p></p>\n"},
        {"\n", "<p></p>\n"},
        {"", "<p></p>\n"},
        {"abc", "<p>ab</p>\n"},  // a piece of a longer line loses its last character
    };
    for (const auto& c : cases) {
        table_output out;
        write_paragraph(out, c.line);
        EXPECT_EQ(out.html, c.html);
    }
}

TEST(WriteDataRow, CellsInColumnOrder)
{
    tabread_settings settings;
    set_column(settings, 1, record_field::count);
    set_column(settings, 3, record_field::nominal);
    set_column(settings, 4, record_field::inputfile);
    set_column(settings, 5, record_field::input2sn);
    // search_index counts from 1, so 2 refers to entries[1]. Its found line keeps the line feed
    // inside the cell, unlike a header text.
    set_column(settings, 6, record_field::none).search_index = 2;
    settings.table.search.entries[1].found_line = "Teil 4711\n";
    table_output out;
    out.record.inputfile = "P 0815_A12.txt";
    out.record.nominal = "10,5";
    // Writing a row does not advance the number: two calls and one row give 2.
    advance_row_number(out);
    advance_row_number(out);
    write_data_row(out, settings, false);
    // Column 5 has no text of its own in the record; 0815 is the first run of digits in the input
    // file name, and the 12 behind it is ignored.
    EXPECT_EQ(out.html,
              "<tr><td>2</td><td></td><td>10,5</td><td>P&nbsp;0815_A12.txt</td><td>0815</td>"
              "<td>Teil&nbsp;4711\n</td></tr>\n");
    EXPECT_EQ(out.record.count, "2");
}

TEST(WriteDataRow, EveryFieldReachesItsColumn)
{
    tabread_settings settings;
    table_output out;
    table_record& r = out.record;
    // Pairs each field with the member it must show. The pointers lead into out.record, so the
    // texts set through them are the ones written.
    struct {
        record_field field;
        std::string* text;
    } const fields[] = {
        {record_field::count, &r.count},
        {record_field::number, &r.number},
        {record_field::measurement, &r.measurement},
        {record_field::nominal, &r.nominal},
        {record_field::value, &r.value},
        {record_field::up_tol, &r.up_tol},
        {record_field::low_tol, &r.low_tol},
        {record_field::diff, &r.diff},
        {record_field::out_tol, &r.out_tol},
        {record_field::element1, &r.element1},
        {record_field::spannweite1, &r.spannweite1},
        {record_field::element2, &r.element2},
        {record_field::spannweite2, &r.spannweite2},
        {record_field::mass_named, &r.mass_named},
        {record_field::prozent, &r.prozent},
        {record_field::points1, &r.points1},
        {record_field::points2, &r.points2},
        {record_field::bezug1, &r.bezug1},
        {record_field::bezug2, &r.bezug2},
        {record_field::element_art1, &r.element_art1},
        {record_field::element_art2, &r.element_art2},
        {record_field::element_name1, &r.element_name1},
        {record_field::element_name2, &r.element_name2},
        {record_field::toleranz_art, &r.toleranz_art},
        {record_field::wirklaenge1, &r.wirklaenge1},
        {record_field::wirklaenge2, &r.wirklaenge2},
        {record_field::toleranz_feld, &r.toleranz_feld},
        {record_field::pre_dat, &r.pre_dat},
        {record_field::pathstring, &r.pathstring},
    };
    std::string expected = "<tr>";
    int n = 0;
    // Each member gets a different text, f1, f2 and so on, so two fields that were mixed up would
    // show. The texts hold nothing that encoding changes, which lets the expected row be built
    // without it.
    for (const auto& f : fields) {
        ++n;
        set_column(settings, n, f.field);
        *f.text = 'f';
        *f.text += std::to_string(n);
        expected += "<td>";
        expected += *f.text;
        expected += "</td>";
    }
    expected += "</tr>\n";
    write_data_row(out, settings, false);
    EXPECT_EQ(out.html, expected);
}

TEST(FirstDigitRun, FromTheInputFileName)
{
    struct {
        std::string_view name;
        std::string_view digits;
    } const cases[] = {
        {"P_0815_A12.txt", "0815"}, {"Messung.txt", ""}, {"12_34.txt", "12"}, {"", ""}, {"x9", "9"},
    };
    // The digits are kept as text, with the leading zero of 0815. A name without digits clears the
    // old content.
    for (const auto& c : cases) {
        std::string dest = "old";
        first_digit_run(dest, c.name);
        EXPECT_EQ(dest, c.digits) << c.name;
    }
}

TEST(FormSnbulle, Styles)
{
    // Style 0 prefers the name and falls back to the number when the name is empty or blank:
    // 12_3_4 gives 12, cut at the first underscore. The other styles go by the kind of row: a
    // Quartis row uses the digits at the start of the number and ignores the name, while a
    // printout row takes the name even if it is blank.
    struct {
        const char* name;
        int style;
        std::string_view mass_named;
        std::string_view number;
        bool quartis_row;
        std::string_view snbulle;
    } const cases[] = {
        {"name first", 0, "Bohrung", "12_3", true, "Bohrung"},
        {"blank name: number before the underscore", 0, "   ", "12_3_4", false, "12"},
        {"no underscore, Quartis row: number", 0, "", "A17", true, "A17"},
        {"no underscore, printout: empty", 0, "", "17", false, ""},
        {"other style, Quartis row: leading digits", 1, "Bohrung", "0815x12", true, "0815"},
        {"other style, Quartis row without digits", 2, "Bohrung", "x12", true, ""},
        {"other style, printout: name", 1, "   ", "0815", false, "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table_record record;
        record.mass_named = c.mass_named;
        record.number = c.number;
        // The cases with an empty result depend on this old text: it must be cleared even when
        // there is nothing to put in.
        std::string dest = "old";
        form_snbulle(dest, record, c.style, c.quartis_row);
        EXPECT_EQ(dest, c.snbulle);
    }
}

}  // namespace
}  // namespace tabulix::tabread

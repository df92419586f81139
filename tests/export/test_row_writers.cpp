/*
 * Checks byte for byte what the XML and the workbook script writers put out for one protocol row.
 * A sample pairs the row's whole numbers with its ready-made value texts; a helper runs a writer
 * on a fresh file, commits it and hands back the bytes. Both writers take the count reached so far
 * and return the next one, so a caller must feed each result into the following call. They differ
 * in the element text: the XML writer copies it as it stands, the script writer doubles its
 * quotes.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "export/row_writers.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::crlf;
using test::read_file;
using test::temp_folder;

struct sample {
    protocol_row row;
    row_texts texts;
};

// Element 7, measurement 12, two referenced elements; the element text arrives
// XML-escaped by the XML exporter, as it stands for the workbook script.
sample row_of(const std::string& mass_named)
{
    sample s;
    s.row.number = 7;
    s.row.measurement = 12;
    s.row.element1 = 3;
    // A negative reference has to come out as -1 in both formats, neither dropped nor replaced.
    s.row.element2 = -1;
    s.row.mass_named = mass_named;
    s.row.count = 99;  // not used: the writers count themselves
    // The texts are assigned by position, in the order nominal, value, upper and lower tolerance,
    // difference, out of tolerance, then the two ranges. All eight differ, so two swapped fields
    // would show in the output.
    s.texts = {"10", "10.012", "0.05", "-0.05", "0.012", "0", "0.5", "0.0125"};
    return s;
}

// Runs a writer into a fresh file and returns the file's bytes.
template <typename Writer>
std::string written(Writer write)
{
    temp_folder dir;
    platform::text_writer file;
    // A fatal assertion cannot be used in a function that returns a value, so a failure here is
    // recorded and the helper goes on.
    EXPECT_TRUE(file.open(dir / "out", platform::write_mode::direct));
    write(file);
    EXPECT_TRUE(file.commit());
    return read_file(dir / "out");
}

TEST(XmlDataline, SixteenLinesCountingOnFromThePreviousCount)
{
    const sample s = row_of("Ma&#223; &quot;A&quot;");
    int results[2] = {};
    const std::string text = written([&](platform::text_writer& file) {
        results[0] = write_xml_dataline(file, s.row, s.texts, 0);
        // The first call's result is the input of the second, giving 1 and then 2. The 99 in the
        // row must not appear.
        results[1] = write_xml_dataline(file, s.row, s.texts, results[0]);
    });
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 2);
    auto dataline = [](int count) {
        return "    <dataline>\n"
               "       <number>7</number>\n"
               "       <measurement>12</measurement>\n"
               "       <nominal>10</nominal>\n"
               "       <value>10.012</value>\n"
               "       <up_tol>0.05</up_tol>\n"
               "       <low_tol>-0.05</low_tol>\n"
               "       <diff>0.012</diff>\n"
               "       <out_tol>0</out_tol>\n"
               "       <element1>3</element1>\n"
               "       <spannweite1>0.5</spannweite1>\n"
               "       <element2>-1</element2>\n"
               "       <spannweite2>0.0125</spannweite2>\n"
               "       <mass_named>Ma&#223; &quot;A&quot;</mass_named>\n"
               "       <count>" +
               std::to_string(count) +
               "</count>\n"
               "    </dataline>\n";
    };
    EXPECT_EQ(text, crlf(dataline(1) + dataline(2)));
}

TEST(VbsCells, ThirteenCellsOfTheNextSheetRow)
{
    const sample s = row_of("Kreis \"A\"");
    int result = 0;
    const std::string text =
        written([&](platform::text_writer& file) { result = write_vbs_cells(file, s.row, s.texts, 4); });
    // The count passed in is the last sheet row used: 4 makes the cells go to row 5, and 5 is
    // returned for the next call.
    EXPECT_EQ(result, 5);
    // Up to column 9 a blank follows the comma, from column 10 on it is left out, which keeps the
    // statements equally long up to the closing bracket.
    EXPECT_EQ(text, crlf("objXlSheet.Cells(5, 1).Value = 7\n"
                         "objXlSheet.Cells(5, 2).Value = 12\n"
                         "objXlSheet.Cells(5, 3).Value = 10\n"
                         "objXlSheet.Cells(5, 4).Value = 10.012\n"
                         "objXlSheet.Cells(5, 5).Value = 0.05\n"
                         "objXlSheet.Cells(5, 6).Value = -0.05\n"
                         "objXlSheet.Cells(5, 7).Value = 0.012\n"
                         "objXlSheet.Cells(5, 8).Value = 0\n"
                         "objXlSheet.Cells(5, 9).Value = 3\n"
                         "objXlSheet.Cells(5,10).Value = 0.5\n"
                         "objXlSheet.Cells(5,11).Value = -1\n"
                         "objXlSheet.Cells(5,12).Value = 0.0125\n"
                         "objXlSheet.Cells(5,13).Value = \"Kreis \"\"A\"\"\"\n"));
}

TEST(VbsCells, EmptyElementTextIsAnEmptyStringLiteral)
{
    const sample s = row_of("");
    const std::string text = written([&](platform::text_writer& file) { write_vbs_cells(file, s.row, s.texts, 0); });
    EXPECT_NE(text.find("objXlSheet.Cells(1, 1).Value = 7\r\n"), std::string::npos);
    // The line end is part of the search text, so nothing may follow the two quotes.
    EXPECT_NE(text.find("objXlSheet.Cells(1,13).Value = \"\"\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tabulix

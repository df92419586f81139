// End-to-end tests of tallybook and its variants: small folders of protocols
// with hand-computed statistics, the failures, the settings, the workbook
// (the script captured; on Linux the workbook read back with openpyxl), and
// the dialog's Statistics command with both check boxes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tabulix/commands.h"
#include "platform/system.h"
#include "tabulix/resource.h"
#include "support/testsupport.h"
#include "xlhost/workbook_reader.h"

namespace tabulix {
using namespace tabulix::gui;

namespace {

using test::crlf;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;
using names = std::vector<std::string>;

// Puts text into line so that its last character stands in column `end`.
void right(std::string& line, std::size_t end, const std::string& text)
{
    if (line.size() < end)
        line.resize(end, ' ');
    line.replace(end - text.size(), text.size(), text);
}

std::string fixed(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", x);
    return text;
}

// A measurement line: number in columns 1-4, nominal ending in column 20,
// tolerances in 43 and 60, the actual value in 75, the deviation in 91.
std::string measurement(int number, double nominal, double up, double low, double value)
{
    std::string line = "     X";
    right(line, 4, std::to_string(number));
    right(line, 20, fixed(nominal));
    right(line, 43, fixed(up));
    right(line, 60, fixed(low));
    right(line, 75, fixed(value));
    right(line, 91, fixed(value - nominal));
    right(line, 112, "0.0000");
    return line + "\n";
}

// An element line: its text from column 77 (the last character is dropped).
std::string element(int number, const std::string& text)
{
    std::string line = "     Kreis";
    right(line, 4, std::to_string(number));
    line.resize(76, ' ');
    return line + text + "\n";
}

std::string protocol(const std::string& body) { return crlf("Messprotokoll\nTeil 4711\n" + body + "Ende\n"); }

// Three protocols and a copy of the first: 5/1 on both sides, 5/2 a form
// tolerance (upper limit only), 7/1 without spread and with another nominal
// in c.txt, 8/1 only in b.txt.
void write_series(const temp_folder& folder)
{
    write_file(folder / "a.txt", protocol(element(5, "Bohrung A1") + measurement(1, 25, 0.05, -0.05, 25.012) +
                                          measurement(2, 0, 0.02, 0, 0.004) + element(7, "Nut B1") +
                                          measurement(1, 10, 0.1, -0.1, 10.05)));
    write_file(folder / "b.txt", protocol(element(5, "Bohrung A1") + measurement(1, 25, 0.05, -0.05, 25.030) +
                                          measurement(2, 0, 0.02, 0, 0.011) + element(7, "Nut B1") +
                                          measurement(1, 10, 0.1, -0.1, 10.05) + element(8, "Stift C1") +
                                          measurement(1, 3, 0.01, -0.01, 3.002)));
    write_file(folder / "c.txt", protocol(element(5, "Bohrung A1") + measurement(1, 25, 0.05, -0.05, 24.990) +
                                          measurement(2, 0, 0.02, 0, 0.025) + element(7, "Nut B1") +
                                          measurement(1, 10.2, 0.1, -0.1, 10.05)));
    write_file(folder / "0001.txt", read_file(folder / "a.txt"));  // the copy an exporter leaves
    write_file(folder / "notes.csv", "not a protocol\n");
}

const std::string series_header =
    "number;measurement;name;n;nominal;upper tol;lower tol;mean;s;min;max;range;Cp;Cpk;out of tol\n";
const std::string series_rows =
    "5;1;Bohrung A;3;25;0,05;-0,05;25,0106667;0,0200333;24,99;25,03;0,04;0,8319479;0,6544657;0\n"
    "5;2;Bohrung A;3;0;0,02;0;0,0133333;0,0106927;0,004;0,025;0,021;;0,2078266;1\n"
    "7;1;Nut B;3;10;0,1;-0,1;10,05;0;10,05;10,05;0;;;1\n"
    "8;1;Stift C;1;3;0,01;-0,01;3,002;;3,002;3,002;0;;;0\n";

TEST(Tallybook, HandComputedStatisticsOfASeries)
{
    temp_folder folder;
    write_series(folder);
    const auto run = run_tool("tallybook", {folder.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(folder / "tallybook.csv"), crlf(series_header + series_rows));
    EXPECT_EQ(folder.files(),
              (names{"0001.txt", "a.txt", "b.txt", "c.txt", "notes.csv", "tallybook.csv", "tallybook.htm"}));

    const std::string report = read_file(folder / "tallybook.htm");
    for (const char* part : {"<meta charset=\"windows-1252\">", "Statistics of 3 protocols", "<li>0001.txt</li>",
                             "<td>a.txt</td><td>same content as 0001.txt</td>",
                             "<td class=\"n low\">0,6544657</td>",  // Cpk below 1.33
                             "<td class=\"n out\">1</td>",          // out of tolerance
                             "<td>Nut B <b title=",                 // the changed nominal is marked
                             "<svg", "<polyline", "@page{size:A4"})
        EXPECT_NE(report.find(part), std::string::npos) << part;
    // Charts for every characteristic, nothing fetched from elsewhere.
    std::size_t charts = 0;
    for (std::size_t at = 0; (at = report.find("<section>", at)) != std::string::npos; ++at)
        ++charts;
    EXPECT_EQ(charts, 4u);
    EXPECT_EQ(report.find("src="), std::string::npos);
    EXPECT_EQ(report.find("<script"), std::string::npos);

    // Run again from the folder itself without an argument: its own outputs are
    // no input, and the table comes out the same.
    EXPECT_EQ(run_tool("tallybook", {}, folder.path()).exit_code, 0);
    EXPECT_EQ(read_file(folder / "tallybook.csv"), crlf(series_header + series_rows));
}

TEST(Tallybook, SettingsChooseFilesHeaderRowAndAlternateTolerances)
{
    temp_folder folder;
    write_series(folder);
    std::filesystem::rename(folder / "c.txt", folder / "c.prt");
    write_file(folder / "tallybook.ini", crlf("row_header 1\nfiles ?.prt\n"));
    EXPECT_EQ(run_tool("tallybook", {folder.path()}).exit_code, 0);
    EXPECT_EQ(read_file(folder / "tallybook.csv"),
              crlf(series_header + "5;1;Bohrung A;1;25;0,05;-0,05;24,99;;24,99;24,99;0;;;0\n"
                                   "5;2;Bohrung A;1;0;0,02;0;0,025;;0,025;0,025;0;;;1\n"
                                   "7;1;Nut B;1;10,2;0,1;-0,1;10,05;;10,05;10,05;0;;;1\n"));

    // headerless switches the header row off; the alternate tolerances apply
    // only to the alternate variant.
    std::filesystem::rename(folder / "c.prt", folder / "c.txt");
    write_file(folder / "tallybook.ini", crlf("row_header 1\nSondertoleranz 5 1 0,02 -0,02\n"));
    EXPECT_EQ(run_tool("headerless", {folder.path()}).exit_code, 0);
    EXPECT_EQ(run_tool("tallybook", {folder.path()}).exit_code, 0);
    EXPECT_EQ(read_file(folder / "tallybook.csv"), crlf(series_rows));
    EXPECT_EQ(run_tool("tallybook", {"--alternate", folder.path()}).exit_code, 0);
    const std::string alternate = read_file(folder / "tallybook.csv");
    EXPECT_EQ(alternate.substr(0, alternate.find('\r')),
              "5;1;Bohrung A;3;25;0,02;-0,02;25,0106667;0,0200333;24,99;25,03;0,04;0,3327792;0,1552969;1");
}

TEST(Tallybook, FailuresNameTheFolderOrTheFile)
{
    temp_folder folder;
    const std::string missing = folder / "missing" + std::string(1, platform::path_separator);
    auto run = run_tool("tallybook", {missing});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, test::console("tallybook: cannot read the folder " + missing + "\n"));

    write_file(folder / "notes.csv", "x\n");
    write_file(folder / "empty.txt", "no measurement lines\n");
    run = run_tool("tallybook", {folder.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, test::console("tallybook: no protocol in the folder " + folder.path() + "\n"));
    EXPECT_EQ(folder.files(), (names{"empty.txt", "notes.csv"}));

    // An output that cannot be replaced: nothing of it is left behind, and
    // no other output of the run is put in place.
    write_series(folder);
    std::filesystem::create_directory(folder / "tallybook.htm");
    write_file(folder / "tallybook.htm" + std::string(1, platform::path_separator) + "keep", "x");
    run = run_tool("tallybook", {folder.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, test::console("tallybook: cannot write " + folder / "tallybook.htm" + "\n"));
    EXPECT_EQ(folder.files(),
              (names{"0001.txt", "a.txt", "b.txt", "c.txt", "empty.txt", "notes.csv", "tallybook.htm"}));

    std::filesystem::remove_all(folder / "tallybook.htm");
    run = run_tool("tallybook", {"--bogus", folder.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("usage: tallybook"), std::string::npos);
}

TEST(Tallybook, UnreadableProtocolIsSkippedAndReported)
{
    if (platform::is_windows)
        GTEST_SKIP() << "a file that cannot be read is made with a dangling link";
    temp_folder folder;
    write_series(folder);
    std::filesystem::create_symlink(folder / "nowhere", folder / "broken.txt");
    const auto run = run_tool("tallybook", {folder.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, test::console("tallybook: cannot read the protocol " + folder / "broken.txt" + "\n"));
    EXPECT_EQ(read_file(folder / "tallybook.csv"), crlf(series_header + series_rows));
    EXPECT_NE(read_file(folder / "tallybook.htm").find("<td>broken.txt</td><td>cannot be read</td>"),
              std::string::npos);
}

TEST(Tallybook, HelpAndVersion)
{
    for (const char* option : {"-h", "--help"}) {
        const auto run = run_tool("tallybook", {option});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out.rfind("usage: tallybook", 0), 0u) << option;
    }
    const auto run = run_tool("tallybook", {"--version"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.rfind("tallybook (tabulix) 0.", 0), 0u);
}

// The variants as the dialog names them: the workbook (through the captured
// script) and, for the 2 variant, the page of every value.
class Variants : public testing::Test {
protected:
    void SetUp() override { platform::set_environment("TABULIX_SCRIPT_HOST", test::stand_in_path("script_capture")); }
    void TearDown() override { platform::set_environment("TABULIX_SCRIPT_HOST", ""); }
    temp_folder folder;
};

TEST_F(Variants, WorkbookScriptHoldsTheTableAndTheValues)
{
    write_series(folder);
    const auto run = run_tool("tallybook_xlsm", {folder.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The script is gone; the stand-in host kept a copy and saved a stand-in workbook.
    EXPECT_EQ(folder.files(), (names{"0001.txt", "a.txt", "b.txt", "c.txt", "captured.vbs", "notes.csv",
                                     "tallybook.csv", "tallybook.htm", "tallybook.xls"}));
    const std::string script = read_file(folder / "captured.vbs");
    for (const std::string& line :
         {"Outputfile=\"" + folder / "tallybook.xls" + "\"", std::string("Set objXlWorkbook = objXlApp.Workbooks.add"),
          std::string("objXlSheet.Cells(1, 15).Value = \"out of tol\""),
          std::string("objXlSheet.Cells(2, 8).Value = 25.0106667"),
          std::string("objXlSheet.Cells(7, 1).Value = \"file\""),
          std::string("objXlSheet.Cells(7, 5).Value = \"8/1 Stift C\""),
          std::string("objXlSheet.Cells(9, 5).Value = 3.002"), std::string("objXlSheet.Cells(10, 4).Value = 10.05"),
          std::string("objXlActiveWorkbook.SaveAs(Outputfile)")})
        EXPECT_NE(script.find(line + "\r\n"), std::string::npos) << line;
    EXPECT_EQ(script.find("objXlSheet.Cells(3, 13)"), std::string::npos);  // no Cp where there is none
    EXPECT_EQ(script.find("objXlSheet.Cells(8, 5)"), std::string::npos);   // 8/1 is not in 0001.txt
}

TEST_F(Variants, ValuesPageListsEveryValueWithItsFile)
{
    write_series(folder);
    EXPECT_EQ(run_tool("tallybook_xlsm2", {folder.path()}).exit_code, 0);
    const std::string page = read_file(folder / "tallybook_values.htm");
    for (const char* row : {"<td>Bohrung A</td><td>0001.txt</td><td class=\"n\">25,012</td>",
                            "<td>Bohrung A</td><td>c.txt</td><td class=\"n\">24,99</td>",
                            "<td>Stift C</td><td>b.txt</td><td class=\"n\">3,002</td>"})
        EXPECT_NE(page.find(row), std::string::npos) << row;
    std::size_t rows = 0;
    for (std::size_t at = 0; (at = page.find("<tr><td", at)) != std::string::npos; ++at)
        ++rows;
    EXPECT_EQ(rows, 10u);  // 3 + 3 + 3 + 1 values
}

TEST(TallybookWorkbook, ReadBackWithOpenpyxl)
{
    if (platform::is_windows)
        GTEST_SKIP() << "the suite's workbook host is the Linux one";
    test::workbook_reader reader;
    if (!reader.available())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    temp_folder folder;
    write_series(folder);
    EXPECT_EQ(run_tool("tallybook_xlsm", {folder.path()}).exit_code, 0);
    const std::string dump = reader({"dump", folder / "tallybook.xls"});
    for (const char* cell :
         {"sheet Sheet1\n", "A1 s [number]\n", "H2 n 25.0106667\n", "N3 n 0.2078266\n", "C5 s [Stift C]\n",
          "A7 s [file]\n", "B7 s [5/1 Bohrung A]\n", "A10 s [c.txt]\n", "B10 n 24.99\n", "E9 n 3.002\n"})
        EXPECT_NE(dump.find(cell), std::string::npos) << cell << dump;
    EXPECT_EQ(dump.find("M3 "), std::string::npos);  // no Cp for a one-sided tolerance
    EXPECT_EQ(dump.find("E8 "), std::string::npos);  // 8/1 is not in 0001.txt
}

// A host that fails, or ends well without saving, wrote no workbook: that is
// a failure naming the workbook, no workbook is left, and the table and the
// report of the run are not put in place either.
TEST_F(Variants, WorkbookTheHostDidNotWriteIsAFailure)
{
    write_series(folder);
    for (const char* mode : {"fail", "nothing"}) {
        platform::set_environment("SCRIPT_CAPTURE", mode);
        const auto run = run_tool("tallybook_xlsm", {folder.path()});
        platform::set_environment("SCRIPT_CAPTURE", "");
        EXPECT_EQ(run.exit_code, 1) << mode;
        EXPECT_NE(run.err.find(folder / "tallybook.xls"), std::string::npos) << mode << run.err;
        EXPECT_FALSE(test::exists(folder / "tallybook.xls")) << mode;
        EXPECT_FALSE(test::exists(folder / "tallybook.csv")) << mode;
        // (captured.vbs is the stand-in host's record of the script.)
        EXPECT_EQ(folder.files(), (names{"0001.txt", "a.txt", "b.txt", "c.txt", "captured.vbs", "notes.csv"})) << mode;
    }
}

// The dialog's Statistics command with both check boxes, run as the dialog
// runs it, in the folder of the protocols.
class StatisticsCommand : public testing::Test {
protected:
    void SetUp() override
    {
        platform::set_environment("TABULIX_SCRIPT_HOST", test::stand_in_path("script_capture"));
        path_ = platform::environment("PATH");
        const std::string bin = test::tool_path("tallybook");
        std::string bin_folder = bin.substr(0, bin.find_last_of("/\\"));
        platform::set_environment("PATH", bin_folder + (platform::is_windows ? ";" : ":") + path_);
        write_series(folder);
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(home_);
        platform::set_environment("PATH", path_);
        platform::set_environment("TABULIX_SCRIPT_HOST", "");
    }
    void press_statistics(bool alternate, bool debug)
    {
        dialog_choices choices;
        set_check_box(choices, IDC_ALTERNATE_TOLERANCES, alternate);
        set_check_box(choices, IDC_HTML_DEBUG, debug);
        const auto command = command_for_button(IDC_STATISTICS, choices, current_command_host());
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->closes_dialog);
        run_dialog_command(*command);
    }
    temp_folder folder;
    std::filesystem::path home_;
    std::string path_;
};

TEST_F(StatisticsCommand, EachCheckBoxChoosesItsVariant)
{
    write_file(folder / "tallybook.ini", crlf("Sondertoleranz 5 1 0,02 -0,02\n"));
    struct {
        bool alternate, debug;
        const char* first_row;
        bool values_page;
    } const cases[] = {
        {false, false, "5;1;Bohrung A;3;25;0,05;-0,05;", false},
        {false, true, "5;1;Bohrung A;3;25;0,05;-0,05;", true},
        {true, false, "5;1;Bohrung A;3;25;0,02;-0,02;", false},
        {true, true, "5;1;Bohrung A;3;25;0,02;-0,02;", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.alternate ? "alternate " : "") << (c.debug ? "debug" : ""));
        if (c.alternate && platform::is_windows && platform::environment("TABULIX_TEST_SCRIPT_HOST") != "1")
            continue;  // wscript under Wine: see the note of the workbook exporter tests
        if (c.alternate && platform::is_windows) {
            // The dialog names the script relative to the working folder.
            const std::string bin = test::tool_path("tallybook");
            const std::string bin_folder = bin.substr(0, bin.find_last_of("/\\") + 1);
            for (const char* script : {"altlimits_book.vbs", "altlimits_book2.vbs"})
                write_file(folder / script, read_file(bin_folder + script));
        }
        for (const char* output : {"tallybook.csv", "tallybook.htm", "tallybook_values.htm", "captured.vbs"})
            std::filesystem::remove(folder / output);
        press_statistics(c.alternate, c.debug);
        const std::string table = read_file(folder / "tallybook.csv");
        EXPECT_EQ(table.find(crlf(series_header)), 0u);
        EXPECT_NE(table.find(c.first_row), std::string::npos) << table;
        EXPECT_TRUE(test::exists(folder / "tallybook.htm"));
        EXPECT_TRUE(test::exists(folder / "captured.vbs"));  // the workbook's script ran
        EXPECT_EQ(test::exists(folder / "tallybook_values.htm"), c.values_page);
    }
}

// The terminal menu (Linux) runs the variant beside it: keys 4 Alternate
// Tolerances, 5 HTML-Debug, 3 Statistics.
TEST_F(StatisticsCommand, TerminalMenuRunsTheVariantBesideIt)
{
    if (platform::is_windows)
        GTEST_SKIP() << "the Windows dialog has no terminal menu";
    write_file(folder / "tallybook.ini", crlf("Sondertoleranz 5 1 0,02 -0,02\n"));
    platform::set_environment("PATH", "/usr/bin:/bin");  // not the build's folder
    const auto run = run_tool("tabulix", {}, folder.path(), "4\n5\n3\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(read_file(folder / "tallybook.csv").find("5;1;Bohrung A;3;25;0,02;-0,02;"), std::string::npos);
    EXPECT_TRUE(test::exists(folder / "tallybook_values.htm"));
    EXPECT_TRUE(test::exists(folder / "captured.vbs"));
}

}  // namespace
}  // namespace tabulix

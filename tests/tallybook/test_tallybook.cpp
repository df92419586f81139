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
#include "tallybook/report_reader.h"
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

// A measurement line: number in columns 1-4 (blank for 0), the label from
// column 6, nominal ending in column 20, tolerances in 43 and 60, the actual
// value in 75, the deviation in 91 and, in 112, the amount out of tolerance as
// the machine prints it (beyond the limit passed; none without tolerances).
std::string measurement(int number, double nominal, double up, double low, double value, const char* label = "X")
{
    std::string line = std::string("     ") + label;
    if (number != 0)
        right(line, 4, std::to_string(number));
    right(line, 20, fixed(nominal));
    right(line, 43, fixed(up));
    right(line, 60, fixed(low));
    right(line, 75, fixed(value));
    right(line, 91, fixed(value - nominal));
    double out = 0.0;
    if (up != 0.0 || low != 0.0) {
        if (value > nominal + up + 1e-9)
            out = value - (nominal + up);
        else if (value < nominal + low - 1e-9)
            out = value - (nominal + low);
    }
    right(line, 112, fixed(out));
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

// A protocol of one piece of a series: the piece's number in its header, so
// that pieces with the same values are no copies of each other.
std::string protocol(const std::string& body, int piece)
{
    return crlf("Messprotokoll\nStueck " + std::to_string(piece) + "\n" + body + "Ende\n");
}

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
    "5;1;Bohrung A X;3;25;0,05;-0,05;25,0106667;0,0200333;24,99;25,03;0,04;0,8319479;0,6544657;0\n"
    "5;2;Bohrung A X;3;0;0,02;0;0,0133333;0,0106927;0,004;0,025;0,021;;0,2078266;1\n"
    "7;1;Nut B X;3;10;0,1;-0,1;10,05;0;10,05;10,05;0;;;1\n"
    "8;1;Stift C X;1;3;0,01;-0,01;3,002;;3,002;3,002;0;;;0\n";

// The lines of an outline that start with one of the prefixes, in order.
std::string outline_lines(const std::string& outline, std::initializer_list<const char*> prefixes)
{
    std::string out;
    for (std::size_t at = 0; at < outline.size();) {
        const std::size_t end = outline.find('\n', at);
        const std::string line = outline.substr(at, end - at);
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                out += line + "\n";
                break;
            }
        at = end == std::string::npos ? outline.size() : end + 1;
    }
    return out;
}

// Control limits: 5/1 moving ranges 0,018 0,04, MR-bar 0,029, mean 25,0106667
// +- 2,66 * 0,029; 5/2 MR-bar 0,0105, mean 0,0133333 +- 0,02793. 8/1 has one
// value: no control limits.
const std::string series_outline =
    R"(h1 Statistics of 3 protocols
h2 Statistics
head number|measurement|name|n|nominal|upper tol|lower tol|mean|s|min|max|range|Cp|Cpk|out of tol
row 5|1|Bohrung A X|3|25|0,05|-0,05|25,0106667|0,0200333|24,99|25,03|0,04|0,8319479|0,6544657 [low]|0
row 5|2|Bohrung A X|3|0|0,02|0|0,0133333|0,0106927|0,004|0,025|0,021||0,2078266 [low]|1 [out]
row 7|1|Nut B X *|3|10|0,1|-0,1|10,05|0|10,05|10,05|0|||1 [out]
row 8|1|Stift C X|1|3|0,01|-0,01|3,002||3,002|3,002|0|||0
p.note Highlighted: values out of tolerance, Cpk below 1,33. Limits: USL = nominal + upper tol, LSL = nominal + lower tol, with the tolerances of the first protocol that has the characteristic; a lower tolerance of 0 with nominal 0 is a natural boundary; any other tolerance of 0 is a limit at the nominal; both tolerances 0: no limits. At a natural boundary Cp is empty and Cpk = (USL - mean) / 3s. Control limits UCL, LCL = mean )"
    "\u00b1"
    R"( 2,66 )"
    "\u00b7"
    R"( mean moving range of the values in protocol order. * The nominal or a tolerance differs between protocols; each value is judged against its own protocol's limits.
h2 Charts
chart 5/1 Bohrung A X
  svg individuals control chart
    labels CL 25,0106667 | LCL 24,9335267 | LSL 24,95 | UCL 25,0878067 | USL 25,05 | nom 25
    dashed #2a7d2a #d07000 #d07000
    points 3 out-of-tol 0 out-of-control 0
  svg histogram
    dashed #2a7d2a
    bars 3
    curve
chart 5/2 Bohrung A X
  svg individuals control chart
    labels CL 0,0133333 | LCL -0,0145967 | UCL 0,0412633 | USL 0,02 | nom 0
    dashed #2a7d2a #d07000 #d07000
    points 3 out-of-tol 1 out-of-control 0
  svg histogram
    dashed #2a7d2a
    bars 3
    curve
chart 7/1 Nut B X
  svg individuals control chart
    labels CL 10,05 | LCL 10,05 | LSL 9,9 | UCL 10,05 | USL 10,1 | nom 10
    dashed #2a7d2a #d07000 #d07000
    points 3 out-of-tol 1 out-of-control 0
  svg histogram
    dashed #2a7d2a
    bars 1
chart 8/1 Stift C X
  svg individuals control chart
    labels LSL 2,99 | USL 3,01 | nom 3
    dashed #2a7d2a
    points 1 out-of-tol 0 out-of-control 0
  svg histogram
    dashed #2a7d2a
    bars 1
h2 Protocols read
item 0001.txt
item b.txt
item c.txt
h2 Files skipped
head file|reason
row a.txt|same content as 0001.txt
)";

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

    // The report as a reader sees it: the table with its highlights, the
    // note with the limit rule, one control chart and histogram per
    // characteristic (none of the control limits for a single value), the
    // protocols and the skipped files. Nothing is fetched from elsewhere.
    const std::string report = read_file(folder / "tallybook.htm");
    EXPECT_EQ(report.find("src="), std::string::npos);
    EXPECT_EQ(report.find("<script"), std::string::npos);
    test::report_reader outline;
    if (outline.available()) {
        EXPECT_EQ(outline(folder / "tallybook.htm"), series_outline);
    }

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
              crlf(series_header + "5;1;Bohrung A X;1;25;0,05;-0,05;24,99;;24,99;24,99;0;;;0\n"
                                   "5;2;Bohrung A X;1;0;0,02;0;0,025;;0,025;0,025;0;;;1\n"
                                   "7;1;Nut B X;1;10,2;0,1;-0,1;10,05;;10,05;10,05;0;;;1\n"));

    // headerless switches the header row off; the alternate tolerances apply
    // only to the alternate variant.
    std::filesystem::rename(folder / "c.prt", folder / "c.txt");
    write_file(folder / "tallybook.ini", crlf("row_header 1\nSondertoleranz 5 1 0,02 -0,02\n"));
    EXPECT_EQ(run_tool("headerless", {folder.path()}).exit_code, 0);
    EXPECT_EQ(run_tool("tallybook", {folder.path()}).exit_code, 0);
    EXPECT_EQ(read_file(folder / "tallybook.csv"), crlf(series_rows));
    test::report_reader outline;
    if (outline.available()) {
        EXPECT_EQ(outline_lines(outline(folder / "tallybook.htm"), {"h1", "p.alternate"}),
                  "h1 Statistics of 3 protocols\n");
    }
    EXPECT_EQ(run_tool("tallybook", {"--alternate", folder.path()}).exit_code, 0);
    const std::string alternate = read_file(folder / "tallybook.csv");
    EXPECT_EQ(alternate.substr(0, alternate.find('\r')),
              "5;1;Bohrung A X;3;25;0,02;-0,02;25,0106667;0,0200333;24,99;25,03;0,04;0,3327792;0,1552969;1");
    // The report names the alternate tolerances and what they changed: 5/1,
    // and 7/1 through the line naming its label; not 5/2 (a line for another
    // label) nor 8/1 (the same tolerances as the protocol's).
    write_file(folder / "tallybook.ini", crlf("row_header 0\nSondertoleranz 5 1 0,02 -0,02\n"
                                              "Sondertoleranz 5 2 Y 0,5 0\nSondertoleranz 7 1 X 0,2 -0,2\n"
                                              "Sondertoleranz 8 1 0,01 -0,01\n"));
    EXPECT_EQ(run_tool("tallybook", {"--alternate", folder.path()}).exit_code, 0);
    EXPECT_NE(read_file(folder / "tallybook.csv").find("7;1;Nut B X;3;10;0,2;-0,2;10,05;0;10,05;10,05;0;;;0\r\n"),
              std::string::npos);
    if (outline.available()) {
        EXPECT_EQ(outline_lines(outline(folder / "tallybook.htm"), {"h1", "p.alternate", "p.note"}),
                  "h1 Statistics of 3 protocols with the alternate tolerances of tallybook.ini\n"
                  "p.alternate Alternate tolerances changed: 5/1 Bohrung A X, 7/1 Nut B X\n"
                  "p.note Highlighted: values out of tolerance, Cpk below 1,33. Limits: USL = nominal + upper tol, "
                  "LSL = nominal + lower tol, with the alternate tolerances where tallybook.ini gives them, else the "
                  "tolerances of the first protocol that has the characteristic; a lower tolerance of 0 with nominal "
                  "0 is a natural boundary; any other tolerance of 0 is a limit at the nominal; both tolerances 0: no "
                  "limits. At a natural boundary Cp is empty and Cpk = (USL - mean) / 3s. Control limits UCL, LCL = "
                  "mean \u00b1 2,66 \u00b7 mean moving range of the values in protocol order. * The nominal or a "
                  "tolerance differs between protocols; each value is judged against its own protocol's limits.\n");
    }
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
    test::report_reader outline;
    if (outline.available()) {
        EXPECT_EQ(outline_lines(outline(folder / "tallybook.htm"), {"head file", "row broken"}),
                  "head file|reason\nrow broken.txt|cannot be read\n");
    }
}

// "p1.txt", "p2.txt", ...
std::string numbered_name(int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "p%d.txt", number);
    return name;
}

// One part measured six times: an H7 bore 8 +0.015/0 and an h7 shaft 20
// 0/-0.021 with values on both sides of their nominals, two unnumbered form
// lines of the shaft told apart by their labels, a coordinate with nominal 0
// and +0.05/0, and a reference value without tolerances. Expected figures
// worked out by hand (see the unit tests for the arithmetic).
void write_fits(const temp_folder& folder)
{
    const double bore[] = {8.004, 7.998, 8.010, 7.996, 8.012, 7.999};
    const double shaft[] = {19.995, 20.003, 19.988, 20.001, 19.990};
    const double round[] = {0.004, 0.011, 0.025};
    const double cylinder[] = {0.002, 0.003};
    const double y[] = {0.01, -0.001};
    const double reference[] = {5.1, 4.8};
    for (int p = 0; p < 6; ++p) {
        std::string body = element(1, "Bohrung 8H7 ") + measurement(1, 8, 0.015, 0, bore[p], "D");
        if (p < 5) {
            body += element(2, "Zapfen 20h7 ") + measurement(2, 20, 0, -0.021, shaft[p], "D");
            if (p < 3)
                body += measurement(0, 0, 0.02, 0, round[p], "Rund");
            if (p < 2)
                body += measurement(0, 0, 0.008, 0, cylinder[p], "Zyl");
        }
        if (p < 2)
            body += element(3, "Lage 1") + measurement(1, 5, 0, 0, reference[p], "X") +
                    measurement(2, 0, 0.05, 0, y[p], "Y");
        write_file(folder / numbered_name(p + 1), protocol(body));
    }
    // Measurement lines with no element line before them (a printout of
    // another kind): skipped, nothing of it counted.
    write_file(folder / "loose.txt", protocol(measurement(1, 8, 0.015, 0, 9.5, "D") + measurement(2, 0, 0, 0, 1)));
}

const std::string fits_rows =
    "1;1;Bohrung 8H7 D;6;8;0,015;0;8,0031667;0,0066458;7,996;8,012;0,016;0,3761774;0,1588305;3\n"
    "2;2;Zapfen 20h7 D;5;20;0;-0,021;19,9954;0,0065803;19,988;20,003;0,015;0,5318928;0,2330197;2\n"
    "2;0;Zapfen 20h7 Rund;3;0;0,02;0;0,0133333;0,0106927;0,004;0,025;0,021;;0,2078266;1\n"
    "2;0;Zapfen 20h7 Zyl;2;0;0,008;0;0,0025;0,0007071;0,002;0,003;0,001;;2,5927249;0\n"
    "3;1;Lage X;2;5;0;0;4,95;0,212132;4,8;5,1;0,3;;;0\n"
    "3;2;Lage Y;2;0;0,05;0;0,0045;0,0077782;-0,001;0,01;0,011;;1,9499005;1\n";

TEST(Tallybook, FitTolerancesNaturalBoundariesAndNoTolerance)
{
    temp_folder folder;
    write_fits(folder);
    const auto run = run_tool("tallybook", {folder.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(read_file(folder / "tallybook.csv"), crlf(series_header + fits_rows));

    test::report_reader outline;
    if (!outline.available())
        return;
    const std::string report = outline(folder / "tallybook.htm");
    EXPECT_EQ(outline_lines(report, {"h1", "p.note", "chart", "    labels", "    points", "row loose"}),
              "h1 Statistics of 6 protocols\n"
              "p.note Highlighted: values out of tolerance, Cpk below 1,33. Limits: USL = nominal + upper tol, "
              "LSL = nominal + lower tol, with the tolerances of the first protocol that has the characteristic; "
              "a lower tolerance of 0 with nominal 0 is a natural boundary; any other tolerance of 0 is a limit at "
              "the nominal; both tolerances 0: no limits. At a natural boundary Cp is empty and Cpk = (USL - mean) "
              "/ 3s. Control limits UCL, LCL = mean \u00b1 2,66 \u00b7 mean moving range of the values in protocol "
              "order.\n"
              "chart 1/1 Bohrung 8H7 D\n"
              "    labels CL 8,0031667 | LCL 7,9707147 | LSL 8 | UCL 8,0356187 | USL 8,015 | nom 8\n"
              "    points 6 out-of-tol 3 out-of-control 0\n"
              "chart 2/2 Zapfen 20h7 D\n"
              "    labels CL 19,9954 | LCL 19,964145 | LSL 19,979 | UCL 20,026655 | USL 20 | nom 20\n"
              "    points 5 out-of-tol 2 out-of-control 0\n"
              "chart 2/0 Zapfen 20h7 Rund\n"
              "    labels CL 0,0133333 | LCL -0,0145967 | UCL 0,0412633 | USL 0,02 | nom 0\n"
              "    points 3 out-of-tol 1 out-of-control 0\n"
              "chart 2/0 Zapfen 20h7 Zyl\n"
              "    labels CL 0,0025 | LCL -0,00016 | UCL 0,00516 | USL 0,008 | nom 0\n"
              "    points 2 out-of-tol 0 out-of-control 0\n"
              "chart 3/1 Lage X\n"
              "    labels CL 4,95 | LCL 4,152 | UCL 5,748 | nom 5\n"
              "    points 2 out-of-tol 0 out-of-control 0\n"
              "chart 3/2 Lage Y\n"
              "    labels CL 0,0045 | LCL -0,02476 | UCL 0,03376 | USL 0,05 | nom 0\n"
              "    points 2 out-of-tol 1 out-of-control 0\n"
              "row loose.txt|no element line before its measurements\n");
}

// Every protocol's own out-of-tolerance column (columns 100-112, a non-zero
// amount is out) agrees with the count of the statistics, protocol by
// protocol: the example protocol, the example series and the fixtures.
TEST(Tallybook, OutOfToleranceAgreesWithTheProtocolsOwnColumn)
{
    const std::string examples = std::string(TABULIX_SOURCE_DIR) + "/examples/";
    std::vector<std::pair<std::string, std::string>> protocols;  // name, text
    protocols.emplace_back("protocol.txt", read_file(examples + "protocol.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(examples + "series"))
        if (entry.path().extension() == ".txt")
            protocols.emplace_back(entry.path().filename().string(), read_file(entry.path().string()));
    {
        temp_folder fixtures;
        write_series(fixtures);
        write_fits(fixtures);
        for (const std::string& name : fixtures.files())
            if (name.ends_with(".txt") && name != "loose.txt")
                protocols.emplace_back(name, read_file(fixtures / name));
    }
    EXPECT_GE(protocols.size(), 30u);
    std::size_t total = 0;
    for (const auto& [name, text] : protocols) {
        SCOPED_TRACE(name);
        int marked = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            const std::string amount = line.size() >= 112 ? line.substr(99, 13) : "";
            if (amount.find_first_of("123456789") != std::string::npos &&
                amount.find_first_not_of(" 0123456789.-'\xB0") == std::string::npos)
                ++marked;
            at = end + 1;
        }
        temp_folder one;
        write_file(one / "p.txt", text);
        ASSERT_EQ(run_tool("tallybook", {one.path()}).exit_code, 0);
        const std::string table = read_file(one / "tallybook.csv");
        int counted = 0;
        for (std::size_t at = table.find('\n') + 1; at < table.size(); at = table.find('\n', at) + 1) {
            const std::size_t line_end = table.find('\r', at);
            const std::size_t last = table.rfind(';', line_end);
            counted += std::stoi(table.substr(last + 1, line_end - last - 1));
        }
        EXPECT_EQ(counted, marked);
        total += static_cast<std::size_t>(marked);
    }
    EXPECT_GT(total, 10u);  // the examples do hold values out of tolerance
}

// Individuals control chart: centre line and control limits mean +- 2.66 MR-bar
// from the moving ranges in protocol order, dashed and labelled; a value
// beyond them ringed; no control limits for a single value.
TEST(Tallybook, ControlChartLimitsAndMarks)
{
    temp_folder folder;
    const double five[] = {10.00, 10.02, 10.00, 10.03, 10.00};
    for (int p = 0; p < 8; ++p) {
        std::string body = element(1, "Nut 1");
        if (p < 5)
            body += measurement(1, 10, 0.1, -0.1, five[p], "B");
        body += measurement(2, 10, 0.1, -0.1, p == 7 ? 10.10 : 10.00, "T");
        if (p == 0)
            body += measurement(3, 4, 0.1, -0.1, 4.2, "L");
        write_file(folder / numbered_name(p + 1), protocol(body, p + 1));
    }
    ASSERT_EQ(run_tool("tallybook", {folder.path()}).exit_code, 0);
    test::report_reader outline;
    if (!outline.available())
        GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(outline_lines(outline(folder / "tallybook.htm"), {"chart", "  svg", "    "}),
              "chart 1/1 Nut B\n"
              "  svg individuals control chart\n"
              "    labels CL 10,01 | LCL 9,9435 | LSL 9,9 | UCL 10,0765 | USL 10,1 | nom 10\n"
              "    dashed #2a7d2a #d07000 #d07000\n"
              "    points 5 out-of-tol 0 out-of-control 0\n"
              "  svg histogram\n"
              "    dashed #2a7d2a\n"
              "    bars 2\n"
              "    curve\n"
              "chart 1/2 Nut T\n"
              "  svg individuals control chart\n"
              "    labels CL 10,0125 | LCL 9,9745 | LSL 9,9 | UCL 10,0505 | USL 10,1 | nom 10\n"
              "    dashed #2a7d2a #d07000 #d07000\n"
              "    points 8 out-of-tol 0 out-of-control 1\n"
              "  svg histogram\n"
              "    dashed #2a7d2a\n"
              "    bars 2\n"
              "    curve\n"
              "chart 1/3 Nut L\n"
              "  svg individuals control chart\n"
              "    labels LSL 3,9 | USL 4,1 | nom 4\n"
              "    dashed #2a7d2a\n"
              "    points 1 out-of-tol 1 out-of-control 0\n"
              "  svg histogram\n"
              "    dashed #2a7d2a\n"
              "    bars 1\n");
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
          std::string("objXlSheet.Cells(7, 5).Value = \"8/1 Stift C X\""),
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
    for (const char* row : {"<td>Bohrung A X</td><td>0001.txt</td><td class=\"n\">25,012</td>",
                            "<td>Bohrung A X</td><td>c.txt</td><td class=\"n\">24,99</td>",
                            "<td>Stift C X</td><td>b.txt</td><td class=\"n\">3,002</td>"})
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
         {"sheet Sheet1\n", "A1 s [number]\n", "H2 n 25.0106667\n", "N3 n 0.2078266\n", "C5 s [Stift C X]\n",
          "A7 s [file]\n", "B7 s [5/1 Bohrung A X]\n", "A10 s [c.txt]\n", "B10 n 24.99\n", "E9 n 3.002\n"})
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
        {false, false, "5;1;Bohrung A X;3;25;0,05;-0,05;", false},
        {false, true, "5;1;Bohrung A X;3;25;0,05;-0,05;", true},
        {true, false, "5;1;Bohrung A X;3;25;0,02;-0,02;", false},
        {true, true, "5;1;Bohrung A X;3;25;0,02;-0,02;", true},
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
    EXPECT_NE(read_file(folder / "tallybook.csv").find("5;1;Bohrung A X;3;25;0,02;-0,02;"), std::string::npos);
    EXPECT_TRUE(test::exists(folder / "tallybook_values.htm"));
    EXPECT_TRUE(test::exists(folder / "captured.vbs"));
}

}  // namespace
}  // namespace tabulix

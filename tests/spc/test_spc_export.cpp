// tabdfq, tabqif and tallybook --dfq --qif end to end: whole files compared
// with expected bytes written from the format rules, every QIF document
// checked against the QIF 3.0 schemas (with its ids and counts).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "exporters/exporter_failures.h"
#include "spc/qif_check.h"
#include "support/testsupport.h"

namespace tabulix::test {
namespace {

const std::string fixtures = TABULIX_SPC_TEST_DIR "fixtures/";
const std::string expected = TABULIX_SPC_TEST_DIR "expected/";

// The definitions of the small protocol's five characteristics: a fit
// +0.015/0 (limit at the nominal), an unnumbered roundness (natural boundary:
// no lower limit), an angle in degrees, a flatness, and a length without
// tolerance (no limits).
const std::string small_definitions =
    "K2001/1 1.1\r\n"
    "K2002/1 Bohrung \xD8"
    "8 H7 D\r\n"
    "K2022/1 3\r\n"
    "K2101/1 8\r\n"
    "K2110/1 8\r\n"
    "K2111/1 8.015\r\n"
    "K2112/1 0\r\n"
    "K2113/1 0.015\r\n"
    "K2142/1 mm\r\n"
    "K2001/2 1.Rund\r\n"
    "K2002/2 Bohrung \xD8"
    "8 H7 Rund\r\n"
    "K2022/2 3\r\n"
    "K2101/2 0\r\n"
    "K2111/2 0.01\r\n"
    "K2113/2 0.01\r\n"
    "K2142/2 mm\r\n"
    "K2001/3 2.2\r\n"
    "K2002/3 Fase 45\xB0 au\xDF"
    "en W\r\n"
    "K2022/3 4\r\n"
    "K2101/3 45\r\n"
    "K2110/3 44.8333333\r\n"
    "K2111/3 45.1666667\r\n"
    "K2112/3 -0.1666667\r\n"
    "K2113/3 0.1666667\r\n"
    "K2142/3 \xB0\r\n"
    "K2001/4 3.3\r\n"
    "K2002/4 Dichtfl\xE4"
    "che oben Ebenh\r\n"
    "K2022/4 3\r\n"
    "K2101/4 0\r\n"
    "K2111/4 0.02\r\n"
    "K2113/4 0.02\r\n"
    "K2142/4 mm\r\n"
    "K2001/5 4.4\r\n"
    "K2002/5 Abstand L\r\n"
    "K2022/5 2\r\n"
    "K2101/5 12.5\r\n"
    "K2142/5 mm\r\n";

// The 5 counts the blocks in small_definitions, K2001/1 to K2001/5, so the two change together.
// The \xFC needs no broken literal because the l after it is no hex digit; after \xD8 the 8 would
// be read as part of the escape, hence the break there.
const std::string small_part =
    "K0100 5\r\n"
    "K1001 4711-203\r\n"
    "K1002 Deckel\r\n"
    "K1053 A-17\r\n"
    "K1222 J. M\xFCller\r\n";

// One characteristic's fields after its value and attribute: date/time,
// event, batch, cavity, operator, machine, process parameter, gauge.
std::string rest(const std::string& date_time, const std::string& batch)
{
    // \x14 separates the fields. With batch "5" the text is the date/time, 0, 5 and five more
    // zeros; an empty batch keeps its place as two separators side by side. The literals break
    // after \x14 because a hex escape takes in every hex digit that follows, a 0 included.
    return "\x14" + date_time +
           "\x14"
           "0\x14" +
           batch +
           "\x14"
           "0\x14"
           "0\x14"
           "0\x14"
           "0\x14"
           "0";
}

// One value set is one line: value, \x14, attribute, then rest(), with \x0F between
// characteristics. The serial number follows on a line of its own. Only its position ties a value
// to its characteristic, so the order here must be that of small_definitions.
const std::string small_values =
    "7.996\x14"
    "0" +
    rest("02.04.2024/09:40:15", "5") +
    "\x0F"
    "0.0051\x14"
    "0" +
    rest("02.04.2024/09:40:15", "5") +
    "\x0F"
    "45.075\x14"
    "0" +
    rest("02.04.2024/09:40:15", "5") +
    "\x0F"
    "0.0135\x14"
    "0" +
    rest("02.04.2024/09:40:15", "5") +
    "\x0F"
    "12.47\x14"
    "0" +
    rest("02.04.2024/09:40:15", "5") +
    "\r\n"
    "K0014/0 S-0042\r\n";

TEST(Tabdfq, SmallProtocolWhole)
{
    temp_folder dir;
    write_file(dir / "small.txt", read_file(fixtures + "small.txt"));
    const run_result run = run_tool("tabdfq", {dir.path(), "small.txt"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "0001");
    EXPECT_EQ(run.err, "");
    const std::string dfq = read_file(dir / "tabdfq.dfq");
    EXPECT_EQ(dfq, small_part + small_definitions + small_values);
    EXPECT_EQ(read_file(dir / "0001.dfq"), dfq);
    EXPECT_EQ(read_file(dir / "0001.txt"), read_file(fixtures + "small.txt"));
    // The exact list also catches anything left over in the folder, such as a work file that was
    // not removed.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"0001.dfq", "0001.txt", "small.txt", "tabdfq.dfq"}));
}

TEST(Tabdfq, UnnumberedLinesLeftOutWithFlagZero)
{
    struct flag_case {
        std::vector<std::string> extra;
        bool roundness;
    };
    // Arguments left out act as 21, or 21 and 1, do: the roundness stays. With 0, 0 it goes, and
    // the count goes down with it, so K0100 5 no longer opens the file.
    const flag_case cases[] = {{{}, true}, {{"21"}, true}, {{"21", "1"}, true}, {{"0", "0"}, false}};
    for (const flag_case& c : cases) {
        temp_folder dir;
        write_file(dir / "small.txt", read_file(fixtures + "small.txt"));
        std::vector<std::string> args = {dir.path(), "small.txt"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(run_tool("tabdfq", args).exit_code, 0);
        const std::string dfq = read_file(dir / "tabdfq.dfq");
        EXPECT_EQ(dfq.find("K0100 5\r\n") == 0, c.roundness) << dfq.substr(0, 10);
        EXPECT_EQ(dfq.find("1.Rund") != std::string::npos, c.roundness);
    }
}

TEST(Tabqif, SmallProtocolWholeAndValid)
{
    temp_folder dir;
    write_file(dir / "small.txt", read_file(fixtures + "small.txt"));
    const run_result run = run_tool("tabqif", {dir.path(), "small.txt"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "0001");
    // The expected document includes the QPId, which is derived from the protocol's bytes, so an
    // edit to small.txt changes it even where no measured value differs.
    EXPECT_EQ(read_file(dir / "tabqif.qif"), read_file(expected + "small.qif"));
    EXPECT_EQ(read_file(dir / "0001.qif"), read_file(expected + "small.qif"));
    expect_valid_qif(dir / "tabqif.qif");
}

TEST(Tabqif, QPIdFollowsTheProtocolsBytes)
{
    temp_folder dir;
    const std::string protocol = read_file(fixtures + "small.txt");
    // Runs tabqif on the bytes and cuts out the first QPId: 6 is the length of the opening tag, 36
    // that of a UUID's text (32 hex digits and 4 hyphens). Without the tag the result is empty,
    // which fails the comparisons for equality below.
    auto qpid = [&](const std::string& bytes) {
        write_file(dir / "small.txt", bytes);
        EXPECT_EQ(run_tool("tabqif", {dir.path(), "small.txt"}).exit_code, 0);
        const std::string qif = read_file(dir / "tabqif.qif");
        const std::size_t at = qif.find("<QPId>");
        return at == std::string::npos ? std::string() : qif.substr(at + 6, 36);
    };
    // uuid5 of the file's bytes in the namespace tabqif(1) names.
    EXPECT_EQ(qpid(protocol), "1e11ecf3-8d13-5431-920e-6244a956ba59");
    // A second run on the same bytes must give the same id, so nothing like the time of the run
    // may go into it.
    EXPECT_EQ(qpid(protocol), "1e11ecf3-8d13-5431-920e-6244a956ba59");
    EXPECT_NE(qpid(protocol + "\r\n"), "1e11ecf3-8d13-5431-920e-6244a956ba59");
}

TEST(SpcExport, ExampleProtocol)
{
    temp_folder dir;
    write_file(dir / "protocol.txt", read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));
    // Both programs run in one folder and both must print 0001: the numbered copies tabdfq leaves
    // there do not push tabqif on to 0002.
    for (const char* program : {"tabdfq", "tabqif"}) {
        const run_result run = run_tool(program, {dir.path(), "protocol.txt", "21"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, "0001");
    }
    EXPECT_EQ(read_file(dir / "tabdfq.dfq"), read_file(expected + "protocol.dfq"));
    EXPECT_EQ(read_file(dir / "tabqif.qif"), read_file(expected + "protocol.qif"));
    expect_valid_qif(dir / "tabqif.qif");
}

// A folder series: p1 as the small protocol, p2 a day later without the
// roundness line, p3 a copy of p1 (read once, as the statistics do).
void write_series(const temp_folder& dir)
{
    const std::string p1 = read_file(fixtures + "small.txt");
    std::string p2 = p1;
    // Changes the first occurrence in p2. ASSERT_NE returns from the function it stands in, which
    // has to be void; here that is the lambda, so after a miss the failure is recorded and the
    // remaining edits still run.
    auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = p2.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        p2.replace(at, from.size(), to);
    };
    // The new time has no seconds; the set expected for p2 reads 10:05:00, so the series also
    // covers filling them in.
    replace("02.04.2024         Uhrzeit: 09:40:15", "03.04.2024         Uhrzeit: 10:05");
    replace("Los: 5", "Los: 6");
    replace("S-0042", "S-0043");
    // The three columns have to agree: against the nominal 8 with limits 0 and +0.015, 7.996 is
    // 0.004 too small and outside by 0.004, while 8.004 deviates by 0.004 and lies inside, hence
    // 0.000.
    replace("          7.996          -0.004                0.004",
            "          8.004           0.004                0.000");
    const std::size_t rund = p2.find("     Rund");
    // erase takes a length, so the start is subtracted; the + 1 removes the line feed too and
    // leaves no empty line behind.
    p2.erase(rund, p2.find('\n', rund) + 1 - rund);
    write_file(dir / "p1.txt", p1);
    write_file(dir / "p2.txt", p2);
    write_file(dir / "p3.txt", p1);
}

TEST(TallybookSpc, SeriesWithAMissingCharacteristic)
{
    temp_folder dir;
    write_series(dir);
    const run_result run = run_tool("tallybook", {"--dfq", "--qif", dir.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Without the placeholder (value 0, attribute 255 instead of 0) the angle 45.075 would stand
    // second in the line and count as the roundness.
    const std::string second_set =
        "8.004\x14"
        "0" +
        rest("03.04.2024/10:05:00", "6") +
        // the roundness p2 lacks: a placeholder in its place
        "\x0F"
        "0\x14"
        "255" +
        rest("03.04.2024/10:05:00", "6") +
        "\x0F"
        "45.075\x14"
        "0" +
        rest("03.04.2024/10:05:00", "6") +
        "\x0F"
        "0.0135\x14"
        "0" +
        rest("03.04.2024/10:05:00", "6") +
        "\x0F"
        "12.47\x14"
        "0" +
        rest("03.04.2024/10:05:00", "6") +
        "\r\n"
        "K0014/0 S-0043\r\n";
    // The definitions come once, with all five characteristics although p2 has four, then one set
    // for p1 and one for p2. A third set would mean that the copy p3 was read as well.
    EXPECT_EQ(read_file(dir / "tallybook.dfq"), small_part + small_definitions + small_values + second_set);
    EXPECT_EQ(read_file(dir / "tallybook.qif"), read_file(expected + "series.qif"));
    expect_valid_qif(dir / "tallybook.qif");
    // Without the options, no SPC file.
    temp_folder plain;
    write_series(plain);
    ASSERT_EQ(run_tool("tallybook", {plain.path()}).exit_code, 0);
    EXPECT_FALSE(exists(plain / "tallybook.dfq"));
    EXPECT_FALSE(exists(plain / "tallybook.qif"));
}

TEST(TallybookSpc, ExampleSeriesIsValid)
{
    temp_folder dir;
    for (const auto& entry : std::filesystem::directory_iterator(TABULIX_EXAMPLES_DIR "series"))
        write_file(dir / entry.path().filename().string(), read_file(entry.path().string()));
    const run_result run = run_tool("tallybook", {"--dfq", "--qif", dir.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string dfq = read_file(dir / "tallybook.dfq");
    EXPECT_EQ(dfq.substr(0, 10), "K0100 11\r\n");
    // 25 value sets, each followed by nothing else (the series has no serial numbers).
    std::size_t lines = 0;
    // Counts the lines that hold a \x0F, not the separators: after a hit the search goes on behind
    // that line's end. A set of 11 characteristics has 10 separators and still counts once. This
    // relies on CRLF at the end of each value line.
    for (std::size_t at = dfq.find("\x0F"); at != std::string::npos;
         at = dfq.find("\r\n", at) + 2, at = dfq.find("\x0F", at))
        ++lines;
    EXPECT_EQ(lines, 25u);
    expect_valid_qif(dir / "tallybook.qif");
}

// Settings in tabspc.ini; a header without the labels: fields left out, the
// file's modification time as the date (in the zone TZ names).
TEST(SpcExport, HeaderLabelsAndModificationTime)
{
    temp_folder dir;
    std::string protocol = read_file(fixtures + "small.txt");
    // Cuts everything before the first element line; the + 2 takes the CRLF of the last header
    // line along.
    protocol.erase(0, protocol.find("\r\n   1 Kreis") + 2);
    write_file(dir / "bare.txt", protocol);
    const auto when = std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + std::chrono::hours{7} +
                      std::chrono::minutes{8} + std::chrono::seconds{9};
    // Set after the file is written, since writing sets the time anew. from_sys converts because
    // the file clock may count from another epoch than the system clock.
    std::filesystem::last_write_time(dir / "bare.txt", std::chrono::file_clock::from_sys(when));
    const std::string old_tz = platform::environment("TZ");
    // The tools started below inherit the environment. In a zone with offset zero, local time
    // equals the UTC time in `when`, so 07:08:09 is expected whatever zone the machine is in.
    platform::set_environment("TZ", "UTC0");
    ASSERT_EQ(run_tool("tabdfq", {dir.path(), "bare.txt"}).exit_code, 0);
    ASSERT_EQ(run_tool("tabqif", {dir.path(), "bare.txt"}).exit_code, 0);
    platform::set_environment("TZ", old_tz);
    const std::string dfq = read_file(dir / "tabdfq.dfq");
    EXPECT_EQ(dfq.substr(0, dfq.find("K2001/1")), "K0100 5\r\n");
    const std::string values = dfq.substr(dfq.find("\r\n7.996") + 2);
    EXPECT_EQ(values.substr(0, values.find("\x0F")),
              "7.996\x14"
              "0" +
                  rest("06.05.2024/07:08:09", ""));
    const std::string qif = read_file(dir / "tabqif.qif");
    EXPECT_NE(qif.find("<InspectionStart>2024-05-06T07:08:09</InspectionStart>"), std::string::npos);
    EXPECT_EQ(qif.find("<Attributes"), std::string::npos);
    expect_valid_qif(dir / "tabqif.qif");

    // Labels of another printout; "serial" switched off by an empty label.
    temp_folder other;
    write_file(other / "p.txt", "Sachnummer: 99-1  Charge: C7\r\nSeriennummer: S-1\r\nDatum: 1.2.2025\r\n" + protocol);
    // Keys not named here keep their labels: Datum still gives the date, and 1.2.2025 becomes
    // 01.02.2025, at midnight because the header has no time.
    write_file(other / "tabspc.ini", "part_number Sachnummer\r\nbatch Charge\r\nserial\r\n");
    ASSERT_EQ(run_tool("tabdfq", {other.path(), "p.txt"}).exit_code, 0);
    const std::string custom = read_file(other / "tabdfq.dfq");
    EXPECT_EQ(custom.substr(0, custom.find("K2001/1")), "K0100 5\r\nK1001 99-1\r\n");
    EXPECT_NE(custom.find("7.996\x14"
                          "0" +
                          rest("01.02.2025/00:00:00", "C7") + "\x0F"),
              std::string::npos);
    EXPECT_EQ(custom.find("K0014"), std::string::npos);
}

// A protocol without a measurement line: no characteristics, no number (the
// copies named by their extensions alone), a document all the same.
TEST(SpcExport, ProtocolWithoutMeasurements)
{
    temp_folder dir;
    write_file(dir / "e.txt", "Messprotokoll\r\nDatum: 01.02.2024\r\n");
    EXPECT_EQ(run_tool("tabdfq", {dir.path(), "e.txt"}).exit_code, 0);
    EXPECT_EQ(read_file(dir / "tabdfq.dfq"), "K0100 0\r\n");
    EXPECT_EQ(read_file(dir / ".dfq"), "K0100 0\r\n");
    EXPECT_EQ(run_tool("tabqif", {dir.path(), "e.txt"}).exit_code, 0);
    const std::string qif = read_file(dir / "tabqif.qif");
    EXPECT_EQ(qif.find("<Characteristics>"), std::string::npos);
    EXPECT_NE(qif.find("<InspectionStart>2024-02-01T00:00:00</InspectionStart>"), std::string::npos);
    expect_valid_qif(dir / "tabqif.qif");
}

TEST(SpcExport, FailuresAsTabcsv)
{
    const std::string protocol = read_file(fixtures + "small.txt");
    expect_failures_leave_no_output("tabdfq", "tabdfq.dfq", protocol);
    expect_failures_leave_no_output("tabqif", "tabqif.qif", protocol);
    // A failed run leaves the old output as it was.
    for (const char* output : {"tabdfq.dfq", "tabqif.qif"}) {
        temp_folder dir;
        write_file(dir / output, "old");
        // Both program names have six letters: tabdfq.dfq gives tabdfq.
        const std::string program = std::string(output).substr(0, 6);
        EXPECT_EQ(run_tool(program, {dir.path(), "missing.txt"}).exit_code, 1);
        // An output truncated before the input was found missing would be empty here.
        EXPECT_EQ(read_file(dir / output), "old");
    }
}

}  // namespace
}  // namespace tabulix::test

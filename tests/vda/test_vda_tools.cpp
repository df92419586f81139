// End-to-end tests of vdagroup, vdascatter and vdacutter: the built programs
// run on small VDA-FS files, their outputs compared byte for byte.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix::vda {
namespace {

using test::console;
using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

// One written record: the text padded to 72 columns, the sequence field, CR LF.
std::string rec(std::string_view text, std::string_view sequence)
{
    std::string record(text);
    // A longer text is not cut but pushes the sequence field to the right, so tests that expect
    // the long line pass its first 72 characters.
    if (record.size() < 72)
        record.resize(72, ' ');
    record += sequence;
    record += "\r\n";
    return record;
}

// A sequence field written out independently: eight digits, zeros in front.
std::string sequence(int number)
{
    std::string digits = std::to_string(number);
    // Meant for numbers of one to eight digits: 1010 gets four zeros in front. With more digits
    // the unsigned subtraction would wrap around.
    return std::string(8 - digits.size(), '0') + digits;
}

std::string join(std::initializer_list<std::string> records)
{
    // The records bring their own line ends, so nothing is put between them.
    std::string text;
    for (const auto& r : records)
        text += r;
    return text;
}

// The head as it stands in the written file, with CR LF, kept apart from the text that
// point_table_head returns.
constexpr std::string_view table_head =
    "<table>\r\n"
    "<tr><td>Element</td><td>Point</td><td>X</td><td>Y</td><td>Z</td><td>vx</td><td>vy</td><td>vz</td></tr>\r\n";

// An input holding every kind of line the point tools tell apart.
const std::string long_text = "LONG LINE " + std::string(70, '=') + "END";  // 83 characters, cut to 72
// Built from long_text, which must stay defined above it, because objects at namespace scope are
// initialised in the order of their definitions. The sequence numbers here differ from those
// expected in the outputs, so a number carried over from the input would show up. Two lines have
// no sequence field at all.
const std::string point_tools_input = join({
    rec("HEADER / 1", "00000010"),
    long_text + "\r\n",
    "short line\r\n",
    rec("  M100 = MDI / 3,", "00000040"),
    rec("     1.0, 2.0, 3.0, 0.0, 0.0, 1.0,", "00000050"),
    rec("     4.5, -5.25, 6.0, 0.6, 0.8, 0.0,", "00000060"),
    rec("     7.0, 8.0, 9.0, 1.0, 0.0, 0.0", "00000070"),
    rec("E12P3 = POINT / 1.5, 2.5, 3.5", "00000080"),
    rec("P7 = PSET / 2,", "00000090"),
    rec("     10.0, 20.0, 30.0,", "00000100"),
    rec("     -0.5, 0.0, 1.0", "00000110"),
    rec("M8 = MDI / 0,", "00000120"),
    rec("$$ AFTER", "00000130"),
    rec("END", "00000140"),
});

// The point table of point_tools_input: vectors for the MDI points only.
const std::string point_tools_table =
    std::string(table_head) +
    "<tr><td>100</td><td>1</td><td>1</td><td>2</td><td>3</td><td>0</td><td>0</td><td>1</td></tr>\r\n"
    "<tr><td>100</td><td>2</td><td>4,5</td><td>-5,25</td><td>6</td><td>0,6</td><td>0,8</td><td>0</td></tr>\r\n"
    "<tr><td>100</td><td>3</td><td>7</td><td>8</td><td>9</td><td>1</td><td>0</td><td>0</td></tr>\r\n"
    "<tr><td>12</td><td>3</td><td>1,5</td><td>2,5</td><td>3,5</td><td></td><td></td><td></td></tr>\r\n"
    "<tr><td>7</td><td>1</td><td>10</td><td>20</td><td>30</td><td></td><td></td><td></td></tr>\r\n"
    "<tr><td>7</td><td>2</td><td>-0,5</td><td>0</td><td>1</td><td></td><td></td><td></td></tr>\r\n"
    "</table>\r\n";

// MDI elements come out as PSET with the same number and count, and their points lose the vector
// and are set in columns of ten. Other lines, including the finished POINT statement, keep their
// text up to column 72. Fourteen lines go in and fourteen records come out, numbered anew from
// 1000 in steps of ten.
TEST(Vdagroup, RewritesElementsAsPointSetsAndListsThePoints)
{
    temp_folder dir;
    write_file(dir / "in.vda", point_tools_input);
    auto r = run_tool("vdagroup", {dir / "in.vda", dir / "out.vda", dir / "points.htm"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "out.vda"),
              join({
                  rec("HEADER / 1", "00001000"),
                  rec(long_text.substr(0, 72), "00001010"),
                  rec("short line", "00001020"),
                  rec("  P100 = PSET / 3,", "00001030"),  // blanks in front of the name stay
                  rec("         1.0000,    2.0000,    3.0000,", "00001040"),
                  rec("         4.5000,   -5.2500,    6.0000,", "00001050"),
                  rec("         7.0000,    8.0000,    9.0000", "00001060"),  // the last point has no comma
                  rec("E12P3 = POINT / 1.5, 2.5, 3.5", "00001070"),
                  rec("P7 = PSET / 2,", "00001080"),
                  rec("        10.0000,   20.0000,   30.0000,", "00001090"),
                  rec("        -0.5000,    0.0000,    1.0000", "00001100"),
                  rec("P8 = PSET / 0,", "00001110"),  // once, with its own number
                  rec("$$ AFTER", "00001120"),
                  rec("END", "00001130"),
              }));
    // The table still holds the vectors that the rewritten elements have lost. Points of an
    // element are counted from 1, E12P3 takes both numbers from its name, and the empty element 8
    // gives no row.
    EXPECT_EQ(read_file(dir / "points.htm"), point_tools_table);
}

// Each point line becomes a statement of its own, named after its element and its place within it,
// so the second point of M100 is E100P2. The headers of M100 and P7 disappear, which turns
// fourteen lines into twelve records. The blanks in front of M100 are not carried into the new
// names.
TEST(Vdascatter, DissolvesElementsIntoNamedPoints)
{
    temp_folder dir;
    write_file(dir / "in.vda", point_tools_input);
    auto r = run_tool("vdascatter", {dir / "in.vda", dir / "out.vda", dir / "points.htm"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "out.vda"), join({
                                              rec("HEADER / 1", "00001000"),
                                              rec(long_text.substr(0, 72), "00001010"),
                                              rec("short line", "00001020"),
                                              rec("E100P1 = POINT /     1.0000,    2.0000,    3.0000", "00001030"),
                                              rec("E100P2 = POINT /     4.5000,   -5.2500,    6.0000", "00001040"),
                                              rec("E100P3 = POINT /     7.0000,    8.0000,    9.0000", "00001050"),
                                              rec("E12P3 = POINT / 1.5, 2.5, 3.5", "00001060"),
                                              rec("E7P1 = POINT /    10.0000,   20.0000,   30.0000", "00001070"),
                                              rec("E7P2 = POINT /    -0.5000,    0.0000,    1.0000", "00001080"),
                                              rec("M8 = MDI / 0,", "00001090"),  // a header without points is copied
                                              rec("$$ AFTER", "00001100"),
                                              rec("END", "00001110"),
                                          }));
    // The same table as from vdagroup: it depends on the points read, not on the form in which the
    // output writes them.
    EXPECT_EQ(read_file(dir / "points.htm"), point_tools_table);
}

TEST(Vdascatter, ItsOutputReadByVdagroupListsEveryPointAgain)
{
    temp_folder dir;
    write_file(dir / "in.vda", point_tools_input);
    // Called without a third argument, so the check below can also see that no table file appears
    // unasked.
    ASSERT_EQ(run_tool("vdascatter", {dir / "in.vda", dir / "points.vda"}).exit_code, 0);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"in.vda", "points.vda"}));
    auto r = run_tool("vdagroup", {dir / "points.vda", dir / "again.vda", dir / "again.htm"});
    EXPECT_EQ(r.exit_code, 0);
    // Element and point numbers survive the detour because the names E100P1 to E7P2 carry them.
    // The vectors do not: a POINT statement holds three coordinates, so the cells of element 100
    // are now empty as well.
    EXPECT_EQ(read_file(dir / "again.htm"),
              std::string(table_head) +
                  "<tr><td>100</td><td>1</td><td>1</td><td>2</td><td>3</td><td></td><td></td><td></td></tr>\r\n"
                  "<tr><td>100</td><td>2</td><td>4,5</td><td>-5,25</td><td>6</td><td></td><td></td><td></td></tr>\r\n"
                  "<tr><td>100</td><td>3</td><td>7</td><td>8</td><td>9</td><td></td><td></td><td></td></tr>\r\n"
                  "<tr><td>12</td><td>3</td><td>1,5</td><td>2,5</td><td>3,5</td><td></td><td></td><td></td></tr>\r\n"
                  "<tr><td>7</td><td>1</td><td>10</td><td>20</td><td>30</td><td></td><td></td><td></td></tr>\r\n"
                  "<tr><td>7</td><td>2</td><td>-0,5</td><td>0</td><td>1</td><td></td><td></td><td></td></tr>\r\n"
                  "</table>\r\n");
}

TEST(PointTools, WithoutTableWriteOnlyTheOutput)
{
    // With no element in the input the two programs have nothing to do differently, so both must
    // write the same bytes.
    for (const char* tool : {"vdagroup", "vdascatter"}) {
        SCOPED_TRACE(tool);
        temp_folder dir;
        // LF line ends and no line end after the last line read the same.
        write_file(dir / "in.vda", "$$ ONLY COMMENTS\n$$ AND NO ELEMENT");
        auto r = run_tool(tool, {dir / "in.vda", dir / "out.vda"});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"in.vda", "out.vda"}));
        // Both lines come out as full records with CR LF, whatever line ends the input had.
        EXPECT_EQ(read_file(dir / "out.vda"),
                  rec("$$ ONLY COMMENTS", "00001000") + rec("$$ AND NO ELEMENT", "00001010"));
    }
}

TEST(PointTools, OutputMayReplaceItsInput)
{
    temp_folder dir;
    write_file(dir / "in.vda", rec("P1 = PSET / 1,", "00000010") + rec(" 1, 2, 3", "00000020"));
    // Input and output are one path, so the input must be read before the output takes its place;
    // opening the output for writing first would empty it. Two records go in and one comes out, so
    // a leftover of the longer old file would fail the comparison.
    ASSERT_EQ(run_tool("vdascatter", {dir / "in.vda", dir / "in.vda"}).exit_code, 0);
    EXPECT_EQ(read_file(dir / "in.vda"), rec("E1P1 = POINT /     1.0000,    2.0000,    3.0000", "00001000"));
}

// The element files of one input: complete files, each with the header part.
const std::string cutter_input = join({
    rec("HEADER / 1", "00000010"),
    rec("PART BRACKET", "00000020"),
    rec("G1 = GROUP / 1", "00000030"),
    rec("$$ POINTS FOLLOW", "00000040"),
    rec("P0 = PSET / 1,", "00000050"),
    rec("     1.0, 2.0, 3.0", "00000060"),
    rec("$$ BETWEEN", "00000070"),
    rec("T1 = TEXT / 1", "00000080"),
    rec("M1 = MDI / 3,", "00000090"),
    rec("     1.0, 1.0, 1.0, 0.0, 0.0, 1.0,", "00000100"),
    rec("     2.0, 2.0, 2.0, 0.0, 0.0, 1.0,", "00000110"),
    rec("     3.0, 3.0, 3.0, 0.0, 0.0, 1.0", "00000120"),
    rec("M2 = MDI / 2,", "00000130"),
    rec("     4.0, 4.0, 4.0, 1.0, 0.0, 0.0,", "00000140"),
    rec("     5.0, 5.0, 5.0, 1.0, 0.0, 0.0", "00000150"),
    rec("P5 = PSET / 0,", "00000160"),
    rec("$$ TAIL", "00000170"),
    rec("END", "00000180"),
});

std::string trailer(std::initializer_list<std::string_view> numbers)
{
    // The four records that close every element file. Callers pass one sequence number for each
    // text, at most four, since n picks the text without looking at the size of the array.
    const std::string_view texts[] = {"$$", "S1 = ENDSET", "$$", "QV3EXP = END"};
    std::string text;
    int n = 0;
    for (auto number : numbers)
        text += rec(texts[n++], number);
    return text;
}

// A folder for element files, named without its trailing separator as the
// command line names it.
std::string folder_argument(const temp_folder& folder)
{
    std::string path = folder.path();
    // Relies on path() ending in one separator; without it the last letter of the folder name
    // would be lost.
    path.pop_back();
    return path;
}

// Point lines are copied as they stand, vectors included, and not set in columns as vdagroup does.
// Lines after the last element, here "$$ TAIL" and END, end up in no file.
TEST(Vdacutter, WritesOneCompleteFilePerElement)
{
    // The input lies in a folder of its own, so the listing of the second folder holds just what
    // the program wrote.
    temp_folder dir, out;
    write_file(dir / "housing.vda", cutter_input);
    auto r = run_tool("vdacutter", {dir / "housing.vda", folder_argument(out)});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // A file is named after the input without its extension, followed by the element number in
    // four digits. G1 and T1 are no elements and get no file, whereas P5 gets one though it has no
    // points.
    EXPECT_EQ(out.files(), (std::vector<std::string>{"housing_0000.vda", "housing_0001.vda", "housing_0002.vda",
                                                     "housing_0005.vda"}));
    // Four lines stand before the first element. The last two make room for the statement line and
    // "$$", which leaves these two as the header part repeated in every file.
    const std::string head = rec("HEADER / 1", "00001010") + rec("PART BRACKET", "00001020");

    // Element 0 is an element like any other: the lines after it do not join
    // the header part, so every file numbers its element header 1050.
    EXPECT_EQ(read_file(out / "housing_0000.vda"),
              head + rec("G1 = GROUP / 1", "00001030") + rec("$$", "00001040") + rec("P0 = PSET / 1,", "00001050") +
                  rec("     1.0, 2.0, 3.0", "00001060") + trailer({"00001070", "00001080", "00001090", "00001100"}));
    // The statement line read since the last file stands in front of the element.
    EXPECT_EQ(read_file(out / "housing_0001.vda"), head + rec("T1 = TEXT / 1", "00001030") + rec("$$", "00001040") +
                                                       rec("M1 = MDI / 3,", "00001050") +
                                                       rec("     1.0, 1.0, 1.0, 0.0, 0.0, 1.0,", "00001060") +
                                                       rec("     2.0, 2.0, 2.0, 0.0, 0.0, 1.0,", "00001070") +
                                                       rec("     3.0, 3.0, 3.0, 0.0, 0.0, 1.0", "00001080") +
                                                       trailer({"00001090", "00001100", "00001110", "00001120"}));
    // Directly followed by the next header, the element still gets its trailer;
    // without a statement line the record before "$$" is blank.
    EXPECT_EQ(read_file(out / "housing_0002.vda"), head + rec("", "00001030") + rec("$$", "00001040") +
                                                       rec("M2 = MDI / 2,", "00001050") +
                                                       rec("     4.0, 4.0, 4.0, 1.0, 0.0, 0.0,", "00001060") +
                                                       rec("     5.0, 5.0, 5.0, 1.0, 0.0, 0.0", "00001070") +
                                                       trailer({"00001080", "00001090", "00001100", "00001110"}));
    // Without points: the header and directly the trailer.
    EXPECT_EQ(read_file(out / "housing_0005.vda"), head + rec("", "00001030") + rec("$$", "00001040") +
                                                       rec("P5 = PSET / 0,", "00001050") +
                                                       trailer({"00001060", "00001070", "00001080", "00001090"}));
}

TEST(Vdacutter, KeepsALongHeaderPartWhole)
{
    temp_folder dir, out;
    std::string input, expected;
    // The 45 lines before the element lose their last two to the blank record and "$$", so 43 are
    // expected back. The input numbers are all zero, so those in the output can only come from the
    // program. The last header record gets 1000 + 10 * 43 = 1430.
    for (int n = 1; n <= 45; ++n) {
        std::string text = "HEADER LINE " + std::to_string(n);
        input += rec(text, "00000000");
        if (n <= 43)
            expected += rec(text, sequence(1000 + 10 * n));
    }
    input += rec("M12345 = MDI / 1,", "00000000") + rec(" 1, 2, 3, 0, 0, 1", "00000000");
    // Only the last extension is taken off the name: "long.header.vda" gives "long.header", and
    // the five digits of 12345 are kept whole.
    write_file(dir / "long.header.vda", input);
    ASSERT_EQ(run_tool("vdacutter", {dir / "long.header.vda", folder_argument(out)}).exit_code, 0);
    EXPECT_EQ(out.files(), (std::vector<std::string>{"long.header_12345.vda"}));
    // The element header is numbered 1000 + 10 * (lines before it + 1), here 1460 for 45 lines and
    // 1050 for the four lines of cutter_input. The two records in front of it take the numbers
    // just below.
    expected += rec("", "00001440") + rec("$$", "00001450") + rec("M12345 = MDI / 1,", "00001460") +
                rec(" 1, 2, 3, 0, 0, 1", "00001470") + trailer({"00001480", "00001490", "00001500", "00001510"});
    EXPECT_EQ(read_file(out / "long.header_12345.vda"), expected);
}

TEST(Vdacutter, ElementCutShortStillGetsItsTrailer)
{
    temp_folder dir, out;
    // Both elements end before their count is used up, the first at the next header and the second
    // at the end of the input. The headers are copied with the counts they promise, 3 and 4,
    // although one point follows each.
    write_file(dir / "cut short.vda", "M1 = MDI / 3,\r\n 1, 1, 1\r\nM2 = MDI / 4,\r\n 2, 2, 2\r\n");
    ASSERT_EQ(run_tool("vdacutter", {dir / "cut short.vda", folder_argument(out)}).exit_code, 0);
    // Without a header part the two records before the element header count back from 1010.
    EXPECT_EQ(read_file(out / "cut short_0001.vda"),
              rec("", "00000990") + rec("$$", "00001000") + rec("M1 = MDI / 3,", "00001010") +
                  rec(" 1, 1, 1", "00001020") + trailer({"00001030", "00001040", "00001050", "00001060"}));
    // Numbering starts afresh in each file, so the second one carries the same numbers as the
    // first.
    EXPECT_EQ(read_file(out / "cut short_0002.vda"),
              rec("", "00000990") + rec("$$", "00001000") + rec("M2 = MDI / 4,", "00001010") +
                  rec(" 2, 2, 2", "00001020") + trailer({"00001030", "00001040", "00001050", "00001060"}));
}

TEST(Vdacutter, ASecondElementWithTheSameNumberReplacesTheFile)
{
    temp_folder dir, out;
    // Both elements lead to twice_0003.vda, and the later one wins. They differ in count and
    // points, so the file shows which one was kept and that nothing of the first remains.
    write_file(dir / "twice.vda", "P3 = PSET / 0,\r\nP3 = PSET / 1,\r\n 9, 9, 9\r\n");
    ASSERT_EQ(run_tool("vdacutter", {dir / "twice.vda", folder_argument(out)}).exit_code, 0);
    EXPECT_EQ(out.files(), (std::vector<std::string>{"twice_0003.vda"}));
    EXPECT_EQ(read_file(out / "twice_0003.vda"), rec("", "00000990") + rec("$$", "00001000") +
                                                     rec("P3 = PSET / 1,", "00001010") + rec(" 9, 9, 9", "00001020") +
                                                     trailer({"00001030", "00001040", "00001050", "00001060"}));
}

TEST(VdaTools, FewerThanTwoArgumentsShowTheUsageMessage)
{
    // Skipping leaves the test at once, before a program is started. With the variable set to
    // "stderr" the test runs on Windows as well.
    if (platform::is_windows && platform::environment("TABULIX_MESSAGE_BOX") != "stderr")
        GTEST_SKIP() << "the message box would wait for a click";
    struct {
        const char* tool;
        std::vector<std::string> args;
        const char* message;
    } const cases[] = {
        {"vdagroup", {}, "vdagroup message: Usage: vdagroup.exe inputfile.vda outputfile.vda [outputfile.htm]\n"},
        {"vdagroup",
         {"in.vda"},
         "vdagroup message: Usage: vdagroup.exe inputfile.vda outputfile.vda [outputfile.htm]\n"},
        {"vdascatter",
         {"in.vda"},
         "vdascatter message: Usage: vdascatter.exe inputfile.vda outputfile.vda [outputfile.htm]\n"},
        {"vdacutter", {"in.vda"}, "vdacutter message: Usage: vdacutter.exe inputfile.vda outputpath]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        temp_folder dir;
        write_file(dir / "in.vda", rec("P1 = PSET / 0,", "00000010"));
        auto r = run_tool(c.tool, c.args, dir.path());
        // Showing the usage message counts as success, unlike the failures below, which end with
        // exit code 1.
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, console(c.message));
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"in.vda"}));
    }
}

// A failure is one line on standard error naming the file, exit code 1, and no
// output left behind.
void expect_failure(const test::run_result& r, const std::string& file)
{
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    // Needed for the next check: on an empty text find gives npos and size() - 1 wraps around to
    // the same value, so the comparison would pass. The assertion leaves only this helper; the
    // calling test goes on.
    ASSERT_FALSE(r.err.empty());
    // The first line feed is also the last character, which means exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(PointTools, FilesThatCannotBeReadOrCreatedAreFailures)
{
    for (const char* tool : {"vdagroup", "vdascatter"}) {
        SCOPED_TRACE(tool);
        temp_folder dir;
        write_file(dir / "in.vda", point_tools_input);
        const std::string missing = dir / "missing.vda";
        // A file in a folder that does not exist, so it can neither be opened nor created.
        const std::string no_folder = dir / "no-folder" + std::string(1, platform::path_separator) + "x";

        expect_failure(run_tool(tool, {missing, dir / "out.vda", dir / "out.htm"}), missing);
        // Each failed run is followed by a look at the whole folder, as a leftover output or table
        // would otherwise disturb the next case.
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"in.vda"}));

        expect_failure(run_tool(tool, {dir / "in.vda", no_folder, dir / "out.htm"}), no_folder);
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"in.vda"}));

        // Here the input can be read and only the table cannot be created, yet out.vda must not
        // stay behind either.
        expect_failure(run_tool(tool, {dir / "in.vda", dir / "out.vda", no_folder}), no_folder);
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"in.vda"}));

        // A folder given as the input cannot be read either.
        expect_failure(run_tool(tool, {dir.path(), dir / "out.vda"}), dir.path());
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"in.vda"}));

        // An existing output stays as it was.
        write_file(dir / "old.vda", "old");
        expect_failure(run_tool(tool, {missing, dir / "old.vda"}), missing);
        EXPECT_EQ(read_file(dir / "old.vda"), "old");
    }
}

TEST(Vdacutter, FilesThatCannotBeReadOrCreatedAreFailures)
{
    temp_folder dir, out;
    write_file(dir / "housing.vda", cutter_input);

    expect_failure(run_tool("vdacutter", {dir / "missing.vda", folder_argument(out)}), dir / "missing.vda");
    EXPECT_TRUE(out.files().empty());

    const std::string no_folder = dir / "no-folder";
    // The message names the element file that could not be created, not the folder. Element 0
    // comes first in cutter_input, so its file is the one to fail.
    const std::string first_file = no_folder + std::string(1, platform::path_separator) + "housing_0000.vda";
    expect_failure(run_tool("vdacutter", {dir / "housing.vda", no_folder}), first_file);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"housing.vda"}));
}

// The bundled example: each program's outputs as the README shows them.
struct example_case {
    const char* name;
    // A std::string, because the test compares it with a literal using ==; with const char* that
    // would compare addresses.
    std::string tool;
    std::vector<std::string> outputs;  // files the run writes, compared with the expected files
};

TEST(Example, OutputsMatchTheExpectedFiles)
{
    // Both the example and the expected files are read from the source tree, so the macro has to
    // name its root folder.
    const std::string source = TABULIX_SOURCE_DIR;
    const std::string example = read_file(source + "/examples/housing.vda");
    ASSERT_FALSE(example.empty());
    const example_case cases[] = {
        {"vdagroup", "vdagroup", {"housing_group.vda", "housing_group.htm"}},
        {"vdascatter", "vdascatter", {"housing_scatter.vda", "housing_scatter.htm"}},
        {"vdacutter", "vdacutter", {"housing_0001.vda", "housing_0002.vda", "housing_0003.vda"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder dir, out;
        // The name matters: vdacutter derives its output names from it, and the expected files are
        // called housing_0001.vda and so on.
        write_file(dir / "housing.vda", example);
        std::vector<std::string> args = {dir / "housing.vda"};
        // vdacutter is given a folder and names its files itself. The other two get one argument
        // for each output in the order listed, the VDA file before the table.
        if (c.tool == "vdacutter") {
            args.push_back(folder_argument(out));
        } else {
            for (const auto& name : c.outputs)
                args.push_back(out / name);
        }
        auto r = run_tool(c.tool, args);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        // The listing is compared in name order, while the cases follow the order of the
        // arguments: housing_group.htm sorts before housing_group.vda. A sorted copy leaves
        // c.outputs as it is.
        std::vector<std::string> written = c.outputs;
        std::sort(written.begin(), written.end());
        EXPECT_EQ(out.files(), written);
        for (const auto& name : c.outputs) {
            SCOPED_TRACE(name);
            const std::string expected = read_file(source + "/tests/vda/expected/" + name);
            // An empty expected file would match an empty output, so it is ruled out first.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(read_file(out / name), expected);
        }
    }
}

}  // namespace
}  // namespace tabulix::vda

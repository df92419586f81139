/*
 * Exercises reading text files in pieces of limited length and writing files whose final name
 * changes only at a commit, except in direct mode. The reading tables go through pieces(), which
 * stores the given bytes in a file and collects what the reader returns until it stops. A writer
 * is opened and written to, then either commits itself or is finished into an output_set, whose
 * commit puts several outputs in place. Folder listings at the end of tests reveal temporary files
 * left behind. The lock and the binary copy are checked on their own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.h"
#include "platform/temporary_files.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

using tabulix::platform::output_set;
using tabulix::platform::text_reader;
using tabulix::platform::text_writer;
using tabulix::platform::write_mode;
using tabulix::test::read_file;
using tabulix::test::temp_folder;
using tabulix::test::write_file;

namespace {

// Every piece read from `bytes` with at most `max` characters per read.
std::vector<std::string> pieces(const std::string& bytes, std::size_t max)
{
    temp_folder dir;
    write_file(dir / "in.txt", bytes);
    text_reader reader;
    EXPECT_TRUE(reader.open(dir / "in.txt"));
    std::vector<std::string> out;
    std::string line;
    while (reader.read_line(line, max))
        out.push_back(line);
    // read_line gives false at the end of the input and after an error alike, so failed() has to
    // tell which one ended the loop.
    EXPECT_FALSE(reader.failed());
    return out;
}

using lines = std::vector<std::string>;

// The bytes are a std::string and not a plain pointer so that a case can hold a NUL. The limit
// counts the LF too: "abc" and its line end fit into 4, but with 3 the LF comes as a piece of its
// own.
struct read_case {
    const char* name;
    std::string bytes;
    std::size_t max;
    lines expected;
};

class TextReading : public ::testing::TestWithParam<read_case> {};

TEST_P(TextReading, GivesThePiecesOfTheWindowsTextRules)
{
    const auto& c = GetParam();
    EXPECT_EQ(pieces(c.bytes, c.max), c.expected);
}

// With a limit of 254 this gives pieces of 254, 254 and 92 characters, and the line end joins the
// last one.
const std::string a600(600, 'a');

// Just the CR directly before an LF is dropped, so "x\r\r\n" keeps one CR. Ctrl-Z ends the whole
// input and not only its line. The octal \032 is used before "abc" because a hex escape would take
// those letters as further digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReading,
    ::testing::Values(read_case{"crlf_becomes_lf", "one\r\ntwo\r\n", 254, {"one\n", "two\n"}},
                      read_case{"plain_lf", "one\ntwo\n", 254, {"one\n", "two\n"}},
                      read_case{"lone_cr_stays", "a\rb\r\n\r", 254, {"a\rb\n", "\r"}},
                      read_case{"cr_cr_lf", "x\r\r\n", 254, {"x\r\n"}},
                      read_case{"ctrl_z_ends_input", "one\r\ntw\x1Ao\r\nthree\r\n", 254, {"one\n", "tw"}},
                      read_case{"ctrl_z_first", "\032abc\n", 254, {}},
                      read_case{"last_line_without_end", "one\ntwo", 254, {"one\n", "two"}},
                      read_case{"empty_file", "", 254, {}}, read_case{"empty_lines", "\r\n\n", 254, {"\n", "\n"}},
                      read_case{"long_line_in_pieces",
                                a600 + "\r\n",
                                254,
                                {std::string(254, 'a'), std::string(254, 'a'), std::string(92, 'a') + "\n"}},
                      read_case{"line_end_in_its_own_piece",
                                std::string(254, 'b') + "\r\nc\r\n",
                                254,
                                {std::string(254, 'b'), "\n", "c\n"}},
                      read_case{"cr_lf_split_across_pieces", "abc\r\n", 3, {"abc", "\n"}},
                      read_case{"nul_bytes_kept", std::string("a\0b\n", 4), 254, {std::string("a\0b\n", 4)}},
                      read_case{"tabread_width",
                                std::string(2500, 'x') + "\n",
                                1022,
                                {std::string(1022, 'x'), std::string(1022, 'x'), std::string(456, 'x') + "\n"}},
                      read_case{"line_and_its_end_fill_the_piece", "abc\r\nd\n", 4, {"abc\n", "d\n"}},
                      // A line is scanned eight bytes at a time: controls and high bytes in
                      // every place of a word and in the rest after the last whole word.
                      read_case{"lone_cr_in_a_word", "0123456\r89\r\n", 254, {"0123456\r89\n"}},
                      read_case{"lone_cr_in_the_rest", "01234567\r\r\n", 254, {"01234567\r\n"}},
                      read_case{"ctrl_z_in_the_rest", "0123456789\032x\n", 254, {"0123456789"}},
                      read_case{
                          "tab_and_high_bytes_kept", "a\tb\260\377cdefgh\344\r\n", 254, {"a\tb\260\377cdefgh\344\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextReading, LargeFileStreamsAcrossBufferBoundaries)
{
    // The lines add up to 228890 bytes: 88890 digits and 7 other characters for each of the 20000
    // lines.
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    auto got = pieces(bytes, 254);
    // The test must stop on a wrong count, as the next lines index into the list.
    ASSERT_EQ(got.size(), 20000u);
    // Position and number agree, so a line lost, doubled or cut at a boundary before this one
    // would shift it.
    EXPECT_EQ(got[12345], "line 12345\n");
    EXPECT_EQ(got.back(), "line 19999\n");
}

// UTF-8 lines arrive as Windows-1252; every other line byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Utf8Lines, TextReading,
    ::testing::Values(
        read_case{"umlaut_and_degree", "Pr\303\274f 90\302\260\r\n", 254, {"Pr\374f 90\260\n"}},
        read_case{"euro_and_dash", "\xE2\x82\xAC \xE2\x80\x93\n", 254, {"\x80 \x96\n"}},
        read_case{"outside_the_code_page_is_question_mark", "a\344\270\255b\360\237\230\200\n", 254, {"a?b?\n"}},
        read_case{"windows_1252_line_untouched", "Pr\xE4zision 90\xB0\r\n", 254, {"Pr\xE4zision 90\xB0\n"}},
        read_case{"mixed_file_line_by_line",
                  "\xC3\xA4\n\xE4\n\xC3\xA4\xE4\nascii\n",
                  254,
                  {"\xE4\n", "\xE4\n", "\xC3\xA4\xE4\n", "ascii\n"}},
        read_case{
            "overlong_and_surrogate_are_not_utf8", "\xC0\xAF\n\xED\xA0\x80\n", 254, {"\xC0\xAF\n", "\xED\xA0\x80\n"}},
        read_case{"cut_sequence_at_line_end_is_not_utf8", "\xC3\n\xA4\n", 254, {"\xC3\n", "\xA4\n"}},
        // The line is converted before it is cut: no sequence is split, and the
        // pieces count converted characters.
        read_case{"pieces_of_the_converted_line",
                  std::string(3, 'a') + "\xC3\xBC\xC3\xBC" + "bb\r\n",
                  4,
                  {"aaa\374", "\374bb\n"}},
        read_case{"sequence_after_a_full_piece",
                  std::string(254, 'a') + "\xC3\xBC\n",
                  254,
                  {std::string(254, 'a'), "\xFC\n"}},
        read_case{"lone_cr_kept_cr_lf_made_lf", "\xC3\xBC\r\xC3\xBC\r\r\n", 254, {"\xFC\r\xFC\r\n"}},
        read_case{"ctrl_z_ends_a_converted_line", "\xC3\xBC\x1A\xC3\xBC\n", 254, {"\xFC"}},
        read_case{"last_line_without_end_converted", "x\n\xC3\xBC", 254, {"x\n", "\xFC"}},
        read_case{"sequence_in_the_last_bytes_of_a_long_line",
                  std::string(20, 'a') + "\xC3\xBC\r\n",
                  254,
                  {std::string(20, 'a') + "\xFC\n"}},
        read_case{"windows_1252_byte_before_a_sequence",
                  std::string(17, 'a') + "\xB0\xC3\xBC\n",
                  254,
                  {std::string(17, 'a') + "\xB0\xC3\xBC\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A converted line that runs across the reader's buffer is still judged whole.
TEST(TextReading, Utf8LineAcrossTheBufferBoundary)
{
    // The x line and its LF take 65531 bytes and "yyy" three more, so the first two-byte sequence
    // ends exactly at byte 65536 and the second begins after it.
    std::string bytes(65530, 'x');
    bytes += "\nyyy\xC3\xBC\xC3\xBC\n";
    // The limit is above the 65531 characters of the first line, so neither line is cut and two
    // pieces are expected.
    const auto got = pieces(bytes, 65536);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], "yyy\xFC\xFC\n");
}

TEST(TextReading, Utf8LinesCanBeReadAsTheyAre)
{
    temp_folder dir;
    write_file(dir / "in.txt", "\xC3\xBC\r\n");
    text_reader reader;
    // Switched off, the conversion leaves both bytes of the sequence alone, while CR LF still
    // becomes LF. The setting is made before the file is opened.
    reader.set_utf8_lines(false);
    ASSERT_TRUE(reader.open(dir / "in.txt"));
    std::string line;
    ASSERT_TRUE(reader.read_line(line, 254));
    EXPECT_EQ(line, "\xC3\xBC\n");
}

TEST(TextReading, MissingFileOrFolderDoesNotOpen)
{
    temp_folder dir;
    text_reader reader;
    EXPECT_FALSE(reader.open(dir / "missing.txt"));
    // Some systems let a folder be opened like a file and fail only at the first read, so open()
    // itself has to refuse it.
    EXPECT_FALSE(reader.open(dir.path()));
    std::string line;
    // Reading after a failed open just reports that there is nothing.
    EXPECT_FALSE(reader.read_line(line, 254));
}

TEST(TextWriting, EveryLfBecomesCrLf)
{
    temp_folder dir;
    text_writer w;
    ASSERT_TRUE(w.open(dir / "out.txt"));
    // The writer looks at LF alone: a CR already in front of it stays, and "b\r\n" arrives as
    // "b\r\r\n".
    w.write("a\nb\r\n");
    w.put('\n');
    w.write("end");
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(read_file(dir / "out.txt"), "a\r\nb\r\r\n\r\nend");
    // The temporary file has taken the final name, so one entry is left.
    EXPECT_EQ(dir.files(), std::vector<std::string>{"out.txt"});
}

// Text far larger than the writer's blocks, with binary bytes between: every
// byte arrives once, in order, each LF of the text as CR LF.
TEST(TextWriting, LargeOutputKeepsOrderAcrossBlocks)
{
    temp_folder dir;
    text_writer w;
    ASSERT_TRUE(w.open(dir / "out.txt"));
    std::string expected;
    for (int n = 0; n < 30000; ++n) {
        const std::string line = "row " + std::to_string(n) + "\n";
        w.write(line);
        expected += line.substr(0, line.size() - 1) + "\r\n";
        // This is true for 0, 7000, 14000, 21000 and 28000. The LF of these five pieces must stay
        // single although the text around them is converted.
        if (n % 7000 == 0) {
            w.write_binary("bin\n");
            expected += "bin\n";
        }
    }
    // One write of 200001 characters checks a single piece that is much larger than the rows
    // before it.
    w.write(std::string(200000, 'x') + "\n");
    expected += std::string(200000, 'x') + "\r\n";
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(read_file(dir / "out.txt"), expected);
}

TEST(TextWriting, UncommittedOutputLeavesNothingAndKeepsTheOldFile)
{
    temp_folder dir;
    write_file(dir / "old.txt", "old");
    {
        // The writer goes out of scope without a commit, which has to count as giving up: the
        // temporary file goes and the old file stays.
        text_writer w;
        ASSERT_TRUE(w.open(dir / "old.txt"));
        w.write("new\n");
    }
    EXPECT_EQ(read_file(dir / "old.txt"), "old");
    {
        text_writer w;
        ASSERT_TRUE(w.open(dir / "fresh.txt"));
        w.write("new\n");
        // The same result by an explicit call, here with no earlier file of that name.
        w.discard();
    }
    EXPECT_EQ(dir.files(), std::vector<std::string>{"old.txt"});
}

TEST(TextWriting, CommitReplacesAnExistingFile)
{
    temp_folder dir;
    // The old text is longer than the new, so any remainder of it would show after the commit.
    write_file(dir / "t.csv", "old contents that are longer");
    text_writer w;
    ASSERT_TRUE(w.open(dir / "t.csv"));
    w.write("x\n");
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(read_file(dir / "t.csv"), "x\r\n");
}

TEST(TextWriting, NeverWritesThroughALinkPlantedAtATemporaryName)
{
    // Links under the first temporary names this run would choose: each is
    // passed over, none is written through or removed.
    temp_folder dir;
    write_file(dir / "victim", "keep me");
    // This repeats the scheme by which temporary names are built: final name, process id, a
    // running number and the ending. If the scheme changes, this has to follow, or the links lie
    // where no writer looks.
    const std::string stem = "out.txt." + std::to_string(tabulix::platform::detail::process_id()) + "-";
    // The list is compared in order, so it is built sorted: the output, the five links by number,
    // then "victim".
    std::vector<std::string> expected{"out.txt"};
    for (int n = 1; n <= 5; ++n) {
        std::error_code ec;
        const std::string name = stem + std::to_string(n) + ".tabulix-tmp";
        // The error code form does not throw, so a system that refuses links leads to a skipped
        // test and not to a failed one.
        std::filesystem::create_symlink(dir / "victim", dir / name, ec);
        if (ec)
            GTEST_SKIP() << "no symbolic links here";
        expected.push_back(name);
    }
    expected.push_back("victim");
    text_writer w;
    ASSERT_TRUE(w.open(dir / "out.txt"));
    w.write("new\n");
    ASSERT_TRUE(w.commit());
    // A writer that opened one of the links would have changed this file.
    EXPECT_EQ(read_file(dir / "victim"), "keep me");
    EXPECT_EQ(read_file(dir / "out.txt"), "new\r\n");
    EXPECT_EQ(dir.files(), expected);
}

TEST(TextWriting, RunsSideBySideEachGetATemporaryFileOfTheirOwn)
{
    // Two writers of one file at once (as two runs in one folder): each
    // commit puts one whole output in place, and each copy is its own writer's.
    temp_folder dir;
    // Both are open on the same final name at once, so a temporary name derived from that name
    // alone would make them share a file.
    text_writer first, second;
    ASSERT_TRUE(first.open(dir / "t.csv"));
    ASSERT_TRUE(second.open(dir / "t.csv"));
    first.write("first\n");
    second.write("second, longer\n");
    std::string failed;
    output_set first_outputs, second_outputs;
    // Finishing hands the written file over to the set, but the final name is still untouched.
    ASSERT_TRUE(first.finish(first_outputs));
    ASSERT_TRUE(second.finish(second_outputs));
    // Before the commit the new text is not yet under t.csv. written_path() gives the place where
    // this set's version can be read, so each copy is taken from its own writer.
    ASSERT_TRUE(first_outputs.add_copy(first_outputs.written_path(dir / "t.csv"), dir / "1.csv"));
    ASSERT_TRUE(second_outputs.add_copy(second_outputs.written_path(dir / "t.csv"), dir / "2.csv"));
    ASSERT_TRUE(first_outputs.commit(failed));
    EXPECT_EQ(read_file(dir / "t.csv"), "first\r\n");
    // The later commit wins t.csv, while the copies keep both outputs apart.
    ASSERT_TRUE(second_outputs.commit(failed));
    EXPECT_EQ(read_file(dir / "t.csv"), "second, longer\r\n");
    EXPECT_EQ(read_file(dir / "1.csv"), "first\r\n");
    EXPECT_EQ(read_file(dir / "2.csv"), "second, longer\r\n");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"1.csv", "2.csv", "t.csv"}));
}

TEST(OutputSet, NothingIsReplacedBeforeTheCommitAndAStoppedRunLeavesTheOldFiles)
{
    temp_folder dir;
    write_file(dir / "a.csv", "old a");
    write_file(dir / "b.htm", "old b");
    {
        // The set is declared before the writers and so is destroyed after them. Output a was
        // already handed to the set and b still belongs to its writer, so both owners have to
        // clean up their temporary file.
        output_set outputs;
        text_writer a, b;
        ASSERT_TRUE(a.open(dir / "a.csv"));
        ASSERT_TRUE(b.open(dir / "b.htm"));
        a.write("new a\n");
        ASSERT_TRUE(a.finish(outputs));
        EXPECT_EQ(read_file(dir / "a.csv"), "old a");
        // The run stops here (the second output failed): the set goes.
    }
    EXPECT_EQ(read_file(dir / "a.csv"), "old a");
    EXPECT_EQ(read_file(dir / "b.htm"), "old b");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a.csv", "b.htm"}));
}

TEST(OutputSet, ARenameThatFailsIsNamedAndLeavesNoTemporaryFile)
{
    temp_folder dir;
    write_file(dir / "a.csv", "old a");
    write_file(dir / "c.txt", "old c");
    output_set outputs;
    // Each writer is gone after its round, so the set alone has to keep the three finished files
    // until the commit.
    for (const char* name : {"a.csv", "b.csv", "c.txt"}) {
        text_writer w;
        ASSERT_TRUE(w.open(dir / name));
        w.write(std::string("new ") + name);
        ASSERT_TRUE(w.finish(outputs));
    }
    // The second final name turns into a folder before the commit: its rename fails.
    std::filesystem::create_directory(dir / "b.csv");
    std::string failed;
    // The commit works in the order in which outputs were added and stops at the first failure. It
    // is not all or nothing: a.csv is already new, b.csv is reported, and c.txt keeps its old text
    // though its own rename could have worked.
    EXPECT_FALSE(outputs.commit(failed));
    EXPECT_EQ(failed, dir / "b.csv");
    EXPECT_EQ(read_file(dir / "a.csv"), "new a.csv");
    EXPECT_EQ(read_file(dir / "c.txt"), "old c");
    // The b.csv listed here is the folder, and the temporary files of both b.csv and c.txt are
    // gone.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a.csv", "b.csv", "c.txt"}));
}

TEST(OutputSet, ACopyOfAFileThatCannotBeReadAddsNothing)
{
    temp_folder dir;
    write_file(dir / "copy.txt", "old");
    output_set outputs;
    EXPECT_FALSE(outputs.add_copy(dir / "missing.txt", dir / "copy.txt"));
    std::string failed;
    // The failed copy left no entry, and a set with nothing in it commits successfully without
    // touching copy.txt.
    EXPECT_TRUE(outputs.commit(failed));
    EXPECT_EQ(read_file(dir / "copy.txt"), "old");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"copy.txt"});
}

TEST(RewriteLock, ASecondHolderWaitsForTheFirst)
{
    temp_folder dir;
    tabulix::platform::rewrite_lock first;
    ASSERT_TRUE(first.acquire(dir / "a.txt"));
    // The flag is written by one thread and read by the other, so it has to be atomic.
    std::atomic<bool> second_holds{false};
    std::thread other([&] {
        // The second lock lives inside the thread and is released when the thread's function
        // returns, which is before join() comes back.
        tabulix::platform::rewrite_lock second;
        ASSERT_TRUE(second.acquire(dir / "a.txt"));
        second_holds = true;
    });
    // The pause gives the thread time to take the lock wrongly. If it starts late, the check below
    // passes without having seen it wait, but a slow machine cannot make the test fail here.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(second_holds);
    // The release has to come before join(): the thread waits for this lock, and joining first
    // would block both for as long as the lock keeps waiting.
    first.release();
    other.join();
    EXPECT_TRUE(second_holds);
    // Released, the lock leaves nothing behind; a folder that is not there gives none.
    EXPECT_TRUE(dir.files().empty());
    EXPECT_FALSE(first.acquire(dir / "no-such-folder/a.txt"));
}

TEST(TextWriting, DirectModeWritesTheFileItself)
{
    temp_folder dir;
    text_writer w;
    // Direct mode goes without the temporary file, and write_binary() leaves the LF as it is, so
    // the file holds the given bytes exactly.
    ASSERT_TRUE(w.open(dir / "d.txt", write_mode::direct));
    w.write_binary("raw\n");
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(read_file(dir / "d.txt"), "raw\n");
}

TEST(TextWriting, FolderThatDoesNotExistCannotBeCreated)
{
    temp_folder dir;
    text_writer w;
    EXPECT_FALSE(w.open(dir / "no-such-folder/x.txt"));
    EXPECT_FALSE(w.open(dir.path()));
    // With no file open there is nothing to commit, and that counts as a failure, so a caller who
    // missed the failed open still learns of it.
    EXPECT_FALSE(w.commit());
}

TEST(BinaryCopy, CopiesEveryByteAndReplacesTheTarget)
{
    temp_folder dir;
    // The length is given because the text holds a NUL, at which a plain literal would end. CR LF,
    // Ctrl-Z and NUL are the bytes a text mode copy could change or stop at.
    std::string bytes("a\r\nb\x1A\0c\n", 8);
    write_file(dir / "src", bytes);
    write_file(dir / "dst", "previous");
    ASSERT_TRUE(tabulix::platform::copy_file_binary(dir / "src", dir / "dst"));
    EXPECT_EQ(read_file(dir / "dst"), bytes);
    // Copying a file onto itself keeps it whole.
    ASSERT_TRUE(tabulix::platform::copy_file_binary(dir / "src", dir / "src"));
    EXPECT_EQ(read_file(dir / "src"), bytes);
    EXPECT_FALSE(tabulix::platform::copy_file_binary(dir / "missing", dir / "dst2"));
    // The failed copy created no empty "dst2".
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"dst", "src"}));
}

}  // namespace

/*
 * Runs the pathpart tool with a path and a number and compares what it prints with the expected
 * part. Paths are written once with backslashes; native() turns arguments and expected output
 * alike into the platform's form, and console() prepares the expected text for comparison. The
 * tests share only the constant usage text, so their order does not matter.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::console;
using test::run_tool;

// Cases are written with backslashes; where the separator is a slash they run
// with slashes.
std::string native(std::string_view path)
{
    std::string out(path);
    for (char& c : out) {
        if (c == '\\')
            c = platform::path_separator;
    }
    return out;
}

// Compared without native(), so its backslashes stay on each platform; the blanks before the line
// ends count too.
const std::string usage =
    "Usage: pathpart.exe [string] [number]\n\n"
    "string e.g. C:\\bin\\nummer.txt \n\n"
    "number:\n"
    "1 : C:\\bin \n"
    "2 : nummer.txt \n"
    "3 : nummer \n \n"
    "4 : .txt \n \n";

// Number 0 joins folder and name with a separator, so a bare "nummer.txt" gains a leading one. The
// extension starts at the last point of the name: "archive.tar.gz" splits into "archive.tar" and
// ".gz", while a closing point stays with the name.
TEST(Pathpart, PrintsThePartOfThePath)
{
    struct {
        std::string_view path, number, printed;
    } const cases[] = {
        {"C:\\bin\\nummer.txt", "1", "C:\\bin"},
        {"C:\\bin\\nummer.txt", "2", "nummer.txt"},
        {"C:\\bin\\nummer.txt", "3", "nummer"},
        {"C:\\bin\\nummer.txt", "4", ".txt"},
        {"C:\\bin\\nummer.txt", "0", "C:\\bin\\nummer.txt"},
        {"C:\\bin\\nummer.txt", "5", ""},
        {"C:\\bin\\nummer.txt", "-1", ""},
        {"C:\\bin\\nummer.txt", "x", "C:\\bin\\nummer.txt"},  // no digits: 0
        {"C:\\bin\\nummer.txt", " 2abc", "nummer.txt"},
        {"nummer.txt", "1", ""},
        {"nummer.txt", "0", "\\nummer.txt"},
        {"C:\\bin\\", "2", ""},
        {"C:\\my.dir\\file", "4", ""},  // the point in the folder does not count
        {"C:\\my.dir\\file", "3", "file"},
        {"C:\\bin\\archive.tar.gz", "3", "archive.tar"},
        {"C:\\bin\\archive.tar.gz", "4", ".gz"},
        {"C:\\bin\\name.", "3", "name."},
        {"C:\\bin\\name.", "4", ""},
        {"C:\\my files\\a b.txt", "3", "a b"},  // one token in double quotes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.number);
        const auto r = run_tool("pathpart", {native(c.path), std::string(c.number)});
        EXPECT_EQ(r.exit_code, 0);
        // The line end is expected even where the part is empty, as for number 5.
        EXPECT_EQ(r.out, console(native(c.printed) + "\n"));
        EXPECT_EQ(r.err, "");
    }
}

TEST(Pathpart, OtherSeparatorIsAnOrdinaryCharacter)
{
    // Takes the separator the platform does not use: no folder is split off, so part 2 is the
    // whole text.
    const std::string path = platform::path_separator == '\\' ? "C:/bin/x.txt" : "C:\\bin\\x.txt";
    const auto r = run_tool("pathpart", {path, "2"});
    EXPECT_EQ(r.out, console(path + "\n"));
}

TEST(Pathpart, PrintsInTheConsoleCodePage)
{
    // u umlaut (ANSI 0xFC) is 0x81 on the OEM console; the Linux console and
    // files share one encoding.
    const auto r = run_tool("pathpart", {native("C:\\m\374ll\\Gr\366\337e.txt"), "2"});
    EXPECT_EQ(r.exit_code, 0);
    // Octal escapes end after three digits; a hex escape would swallow the "e" that follows.
    const std::string expected = platform::console_is_oem ? "Gr\224\341e.txt\n" : "Gr\366\337e.txt\n";
    EXPECT_EQ(r.out, console(expected));
}

TEST(Pathpart, WrongArgumentCountPrintsUsage)
{
    // None, one and three arguments: each prints the usage, yet still exits with 0.
    for (const auto& args : {std::vector<std::string>{}, {"C:\\x.txt"}, {"C:\\x.txt", "1", "extra"}}) {
        const auto r = run_tool("pathpart", args);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, console(usage));
    }
}

}  // namespace
}  // namespace tabulix

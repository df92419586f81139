/*
 * Checks how a command line is taken apart into tokens and how a path is cut into folder, file
 * name, stem and extension. Searches give positions counted from 1, with 0 for not found.
 * Splitting peels off one token and hands back the rest, which can be fed in again until nothing
 * is left. The path table is converted to the platform's separator before use, so the same rows
 * run on each platform.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "protocol/tokens.h"

namespace tabulix {
namespace {

// Path cases are written with backslashes; on a platform whose separator is a
// slash they run with slashes in their place.
std::string native(std::string_view path)
{
    std::string out(path);
    for (char& c : out) {
        if (c == '\\')
            c = platform::path_separator;
    }
    return out;
}

// The start position itself is searched, and results count from the beginning of the text, not
// from the start position. In ab "c d" from 5, the closing quote is at 8, the blank at 6, and the
// non-blank is the c at 5 itself.
TEST(Find, SearchesFromTheStartPositionOn)
{
    struct {
        std::string_view text;
        int start, quote, blank, nonblank;
    } const cases[] = {
        {"ab \"c d\"", 1, 4, 3, 1}, {"ab \"c d\"", 5, 8, 6, 5}, {"  \t x", 1, 0, 1, 5},
        {"  \t x", 3, 0, 3, 5},     {"a\tb", 1, 0, 2, 1},       {"abc", 4, 0, 0, 0},  // beyond the end
        {"abc", 0, 0, 0, 1},                                                          // below 1 counts as 1
        {"", 1, 0, 0, 0},           {"   ", 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' from " << c.start);
        EXPECT_EQ(find_quote(c.text, c.start), c.quote);
        EXPECT_EQ(find_blank(c.text, c.start), c.blank);
        EXPECT_EQ(find_nonblank(c.text, c.start), c.nonblank);
    }
}

// The result tells whether a rest is left, not whether a token was found: "prog" gives a token and
// false. Trailing blanks count as no rest, so a loop over the result does not end with an extra
// empty token.
TEST(SplitFirstToken, GivesTokenAndRest)
{
    struct {
        std::string_view text, token, rest;
    } const cases[] = {
        {"\"C:\\Program Files\\x.exe\" -a  b", "C:\\Program Files\\x.exe", "-a  b"},
        {"prog", "prog", ""},
        {"\"unterminated text", "unterminated text", ""},
        {"\"a b\"c d", "a b", "c d"},   // no blank needed after the closing quote
        {"ab\"c d", "ab\"c", "d"},      // a quote inside an unquoted token
        {"a\t \tb  c ", "a", "b  c "},  // tabs are blanks; the rest keeps its end
        {"\"\" x", "", "x"},            // an empty quoted token
        {"x   ", "x", ""},              // trailing blanks are no rest
        {"\"x\"   ", "x", ""},
        {"", "", ""},
        {"   ", "   ", ""},           // all blank: the whole text is the token
        {"  ab c", "ab", "c"},        // leading blanks before an unquoted token
        {"  \"a b\" c", "a b", "c"},  // and before a quoted one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        std::string token = "old", rest = "old";
        EXPECT_EQ(split_first_token(token, rest, c.text), !c.rest.empty());
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(rest, c.rest);
    }
}

// The rest is both source and output, so split_first_token must not overwrite it while still
// reading from it.
TEST(SplitFirstToken, RestMayBeSplitInPlace)
{
    std::string token;
    std::string rest = "one \"two three\" four";
    std::vector<std::string> tokens;
    bool more = true;
    // The token is stored before the result is tested again, because the call that returns false
    // still delivers the last token. The rest goes from "two three" four to four and then to
    // empty, with results true, true and false.
    while (more) {
        more = split_first_token(token, rest, rest);
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"one", "two three", "four"}));
}

// Even an empty line gives one token, the empty text, so the first entry exists in each of these
// rows.
TEST(CommandLineTokens, SplitsALineIntoProgramAndArguments)
{
    const struct {
        std::string_view line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"prog", {"prog"}},
        {"prog a  b\tc ", {"prog", "a", "b", "c"}},
        {"\"C:\\my tools\\prog.exe\"", {"C:\\my tools\\prog.exe"}},
        {"prog \"C:\\my data\\x.txt\"", {"prog", "C:\\my data\\x.txt"}},
        {"prog \"\"", {"prog", ""}},  // an empty argument counts
        {"prog a 2 x", {"prog", "a", "2", "x"}},
        {"prog \"a b", {"prog", "a b"}},  // an unclosed quote runs to the end
        {"", {""}},
        {"   ", {"   "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.line << "'");
        EXPECT_EQ(command_line_tokens(c.line), c.tokens);
    }
}

// A tab counts as a blank and causes quoting. An empty text stays empty and does not become a pair
// of quotes.
TEST(QuoteIfBlank, QuotesTextsWithABlank)
{
    struct {
        std::string_view text, result;
    } const cases[] = {
        {"a b", "\"a b\""},
        {"ab", "ab"},
        {"a\tb", "\"a\tb\""},
        {"", ""},
        {"C:\\Program Files\\x", "\"C:\\Program Files\\x\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quote_if_blank(c.text), c.result) << c.text;
}

// In each row stem and extension joined give the path again. A final point with nothing behind it
// stays with the stem, so "name." has no extension. The folder loses its separator, which makes
// the folder of a lone separator empty, just like that of a bare file name.
TEST(PathParts, CutAtTheLastSeparatorAndTheLastPoint)
{
    struct {
        std::string_view path, folder, file_name, stem, extension;
    } const cases[] = {
        {"C:\\bin\\nummer.txt", "C:\\bin", "nummer.txt", "C:\\bin\\nummer", ".txt"},
        {"C:\\out\\", "C:\\out", "", "C:\\out\\", ""},
        {"file.txt", "", "file.txt", "file", ".txt"},
        {".htm", "", ".htm", "", ".htm"},
        {"name.", "", "name.", "name.", ""},
        {"name", "", "name", "name", ""},
        {"a.b.c", "", "a.b.c", "a.b", ".c"},
        {"C:\\a.b\\file", "C:\\a.b", "file", "C:\\a", ".b\\file"},  // only the last point counts
        {"\\", "", "", "\\", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::string path = native(c.path);
        SCOPED_TRACE(path);
        EXPECT_EQ(path_folder(path), native(c.folder));
        EXPECT_EQ(path_file_name(path), native(c.file_name));
        EXPECT_EQ(path_stem(path), native(c.stem));
        EXPECT_EQ(path_extension(path), native(c.extension));
    }
}

TEST(PathParts, OnlyThePlatformSeparatorSeparates)
{
    // Picks the separator the platform does not use, so that the whole path must come back as a
    // file name.
    const std::string other = platform::path_separator == '\\' ? "C:/bin/x.txt" : "C:\\bin\\x.txt";
    EXPECT_EQ(path_folder(other), "");
    EXPECT_EQ(path_file_name(other), other);
}

// A result of 0 is ambiguous: "12" gives 0 and stays as it is, while "0 conv.exe" gives 0 and
// loses its number. Only the changed text tells them apart.
TEST(TakeLeadingNumber, RemovesAnAllDigitTokenWithTextBehindIt)
{
    struct {
        std::string_view text;
        int value;
        std::string_view left;
    } const cases[] = {
        {"0012 conv.exe x", 12, "conv.exe x"},
        {"12", 0, "12"},  // nothing behind it
        {"12   ", 0, "12   "},
        {"1a conv.exe", 0, "1a conv.exe"},
        {"0 conv.exe", 0, "conv.exe"},  // a zero token is removed too
        {"000 x", 0, "x"},
        {"\"\" 7 prog", 7, "prog"},  // an empty quoted token is dropped
        {"\"\" prog x", 0, "prog x"},
        {"\"12\" prog", 12, "prog"},
        {"-3 prog", 0, "-3 prog"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        // The function shortens its argument in place, so each case needs a string of its own.
        std::string text(c.text);
        EXPECT_EQ(take_leading_number(text), c.value);
        EXPECT_EQ(text, c.left);
    }
}

}  // namespace
}  // namespace tabulix

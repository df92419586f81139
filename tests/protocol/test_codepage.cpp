/*
 * Checks the byte conversions between the ANSI and OEM code pages: which bytes change, which stay,
 * and that the destination string is replaced. The two tables pair characters by position and
 * serve both as the expected mapping and as the list of bytes to leave out when the untouched ones
 * are tested.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "protocol/codepage.h"

namespace tabulix {
namespace {

using namespace std::literals;

// ANSI bytes and their OEM bytes, in the same order.
constexpr std::string_view ansi_chars = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xB0\xF8\xD8\xB5\xB1"sv;
// Both tables must keep the same length and order. 0xF8 is in both, at index 7 here and at index 8
// above.
constexpr std::string_view oem_chars = "\x84\x94\x81\x8E\x99\x9A\xE1\xF8\x9B\x9D\xE6\xF1"sv;

TEST(CodePage, ConvertsTheTwelveCharactersBothWays)
{
    std::string out;
    ansi_to_oem(out, ansi_chars);
    EXPECT_EQ(out, oem_chars);
    oem_to_ansi(out, oem_chars);
    EXPECT_EQ(out, ansi_chars);
}

// Replacing one character after another over the whole text would turn 0xB0 into 0xF8 and then
// into 0x9B.
TEST(CodePage, ConvertsEachByteOnlyOnce)
{
    // The degree sign's OEM byte is the ANSI o with stroke, and the other way round.
    struct {
        std::string_view src, to_oem, to_ansi;
    } const cases[] = {
        {"\xB0"sv, "\xF8"sv, "\xB0"sv},
        {"\xF8"sv, "\x9B"sv, "\xB0"sv},
        {"\x9B"sv, "\x9B"sv, "\xF8"sv},
        {"12,5\260 \3703"sv, "12,5\370 \2333"sv, "12,5\260 \2603"sv},
    };
    for (const auto& c : cases) {
        std::string out;
        ansi_to_oem(out, c.src);
        EXPECT_EQ(out, c.to_oem);
        oem_to_ansi(out, c.src);
        EXPECT_EQ(out, c.to_ansi);
    }
}

// Leaves 233 of the 256 byte values, NUL among them, so the conversions must go by length and not
// stop at a terminator.
TEST(CodePage, LeavesEveryOtherByteAlone)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (ansi_chars.find(static_cast<char>(b)) == std::string_view::npos &&
            oem_chars.find(static_cast<char>(b)) == std::string_view::npos)
            all += static_cast<char>(b);
    }
    std::string out;
    ansi_to_oem(out, all);
    EXPECT_EQ(out, all);
    oem_to_ansi(out, all);
    EXPECT_EQ(out, all);
    german_letters_to_oem(out, all);
    EXPECT_EQ(out, all);
}

TEST(CodePage, GermanLettersFormConvertsOnlyTheSevenLetters)
{
    std::string out;
    german_letters_to_oem(out, "Gr\366\337e 5\260 \2611 \265m \330"sv);
    EXPECT_EQ(out, "Gr\224\341e 5\260 \2611 \265m \330"sv);
}

// The source view points into the destination's own buffer, so the source must be read before that
// buffer is cleared.
TEST(CodePage, DestinationMayBeTheSource)
{
    std::string text = "M\374ller"s;
    ansi_to_oem(text, text);
    EXPECT_EQ(text, "M\201ller"s);
}

}  // namespace
}  // namespace tabulix

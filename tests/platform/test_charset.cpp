/*
 * Checks the conversions between Windows-1252 bytes, Unicode characters and UTF-8 text. The first
 * two tests go from bytes to characters and back, and from bytes to UTF-8. The parameterised one
 * turns a UTF-8 name into markup, with a bracketing escape that makes the order of runs and
 * references visible in the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/charset.h"

using namespace tabulix::platform;

namespace {

TEST(Charset, EveryWindows1252ByteRoundTrips)
{
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(windows_1252_byte(windows_1252_char(static_cast<unsigned char>(b))), b) << b;
    EXPECT_EQ(windows_1252_byte(U'\u4E2D'), -1);
    // Byte 0x80 stands for the euro sign, so U+0080 itself has no byte.
    EXPECT_EQ(windows_1252_byte(U'\u0080'), -1);
}

TEST(Charset, Windows1252AsUtf8)
{
    std::string out;
    // Byte \201 has no character in the code page and comes out as U+0081, in UTF-8 \302\201.
    append_windows_1252_as_utf8(out, "Info \374ber \200 \201 \237!");
    EXPECT_EQ(out, "Info \303\274ber \342\202\254 \302\201 \305\270!");
}

struct name_case {
    const char* name;
    std::string utf8;
    std::string markup;
};

class MarkupNames : public ::testing::TestWithParam<name_case> {};

// The escape marks what it was given, so that the test sees which runs went
// through it and which characters became references.
TEST_P(MarkupNames, RunsEscapedOthersAsReferences)
{
    std::string out;
    append_utf8_name_to_markup(out, GetParam().utf8, [](std::string& o, std::string_view run) {
        o += "[";
        o += run;
        o += "]";
    });
    EXPECT_EQ(out, GetParam().markup);
}

// A character outside the code page splits the name, and the escape is called for an empty run
// too: "astral" gives [] on both sides.
INSTANTIATE_TEST_SUITE_P(Cases, MarkupNames,
                         ::testing::Values(name_case{"ascii", "/tmp/a&b/", "[/tmp/a&b/]"},
                                           name_case{"umlaut", "/Pr\303\274f ung/", "[/Pr\374f ung/]"},
                                           name_case{"outside", "/a\344\270\255b/", "[/a]&#x4E2D;[b/]"},
                                           name_case{"astral", "\xF0\x9F\x98\x80", "[]&#x1F600;[]"},
                                           name_case{"not_utf8_unchanged", "/Pr\374f/", "[/Pr\374f/]"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

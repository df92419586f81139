/*
 * Checks the two text encoders, xml_escape, which writes into a destination string, and
 * double_quotes, which returns its result. The rows cover empty text, text without special
 * characters and text that already looks escaped, which is escaped again.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "protocol/encoders.h"

namespace tabulix {
namespace {

TEST(XmlEscape, MarkupCharactersAndSharpS)
{
    struct {
        std::string_view text;
        std::string_view expected;
    } const cases[] = {
        {"A&B<x>", "A&amp;B&lt;x&gt;"},
        {"Ma\xDF", "Ma&#223;"},
        {"it's", "it&apos;s"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"a b", "a b"},
        {"\xE4\xF6\xFC \xB0 \xD8", "\xE4\xF6\xFC \xB0 \xD8"},  // other non-ASCII bytes stay
        {"", ""},
        {"&amp;", "&amp;amp;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        // Old content that must be gone afterwards, even when the text is empty.
        std::string dest = "previous content";
        xml_escape(dest, c.text);
        EXPECT_EQ(dest, c.expected);
    }
}

TEST(DoubleQuotes, EveryDoubleQuoteDoubled)
{
    struct {
        std::string_view text;
        std::string_view expected;
    } const cases[] = {
        {"say \"hi\"", "say \"\"hi\"\""},
        {"no quotes", "no quotes"},
        {"\"", "\"\""},
        {"", ""},
        {"Part \"A\" \xD8 10", "Part \"\"A\"\" \xD8 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(double_quotes(c.text), c.expected);
    }
}

// The result is longer than the source, 21 characters from 5 in the first case, so writing
// straight over the source would destroy characters not yet read.
TEST(Encoders, DestinationMayBeTheSource)
{
    std::string text = "<\"a\">";
    xml_escape(text, text);
    EXPECT_EQ(text, "&lt;&quot;a&quot;&gt;");
    text = "\"a\"";
    text = double_quotes(text);
    EXPECT_EQ(text, "\"\"a\"\"");
}

}  // namespace
}  // namespace tabulix

// Text encoders for the outputs that cannot take a text as it stands.
#pragma once

#include <string>
#include <string_view>

namespace tabulix {

// The text with the XML markup characters and the sharp s as entities:
// ' -> &apos;  < -> &lt;  > -> &gt;  & -> &amp;  " -> &quot;  byte 0xDF -> &#223;
// Every other byte, other non-ASCII letters included, is copied unchanged.
// dest may be the source itself.
void xml_escape(std::string& dest, std::string_view text);

// The text with every double quote doubled, so that it can stand between
// double quotes in a VBScript string literal: say "hi" -> say ""hi"".
std::string double_quotes(std::string_view text);

}  // namespace tabulix

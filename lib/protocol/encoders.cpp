/*
 * Both encoders make one pass over the bytes into a fresh string, so an inserted ampersand or
 * quote is never escaped again.
 */
#include "protocol/encoders.h"

namespace tabulix {

namespace {

std::string_view xml_entity(char c)
{
    // Where char is signed, byte 0xDF would be -33 without the cast and miss its case.
    switch (static_cast<unsigned char>(c)) {
    case 0x27: return "&apos;";
    case 0x3C: return "&lt;";
    case 0x3E: return "&gt;";
    case 0x26: return "&amp;";
    case 0x22: return "&quot;";
    case 0xDF: return "&#223;";
    default: return {};
    }
}

}  // namespace

void xml_escape(std::string& dest, std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const std::string_view entity = xml_entity(c);
        if (entity.empty())
            out.push_back(c);
        else
            out.append(entity);
    }
    // Assigned last, since text may view dest's own buffer.
    dest = std::move(out);
}

std::string double_quotes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    return out;
}

}  // namespace tabulix

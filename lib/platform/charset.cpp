#include "platform/charset.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tabulix::platform {

namespace {

// The characters of bytes 0x80-0x9F; the undefined bytes are the controls of
// the same number.
constexpr char16_t high_controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at text[i]; returns its length (0: not valid
// UTF-8: a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a value above U+10FFFF).
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& c)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        min = 0x80;
        c = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        min = 0x800;
        c = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        min = 0x10000;
        c = b0 & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Whether the text is valid UTF-8 from byte `from` on (the bytes before it
// are ASCII).
bool is_utf8(std::string_view text, std::size_t from = 0)
{
    char32_t c;
    for (std::size_t i = from; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = decode_utf8(text, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

}  // namespace

bool has_high_byte(const unsigned char* bytes, std::size_t count)
{
    // 32 and then eight bytes at a time: the test of every protocol line.
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes + i, 32);
        any |= words[0] | words[1] | words[2] | words[3];
    }
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        any |= word;
    }
    for (; i < count; ++i)
        any |= bytes[i];
    return (any & 0x8080808080808080ull) != 0;
}

int windows_1252_byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int k = 0; k < 32; ++k)
        if (high_controls[k] == c)
            return 0x80 + k;
    return -1;
}

char32_t windows_1252_char(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? high_controls[byte - 0x80] : byte;
}

bool utf8_line_to_windows_1252(std::string_view line, std::string& out)
{
    // A Windows-1252 line fails at its first byte of 0x80 or above, mostly.
    std::size_t first = 0;
    while (first < line.size() && static_cast<unsigned char>(line[first]) < 0x80)
        ++first;
    if (first == line.size() || !is_utf8(line, first))
        return false;
    out.assign(line.data(), first);
    char32_t c;
    for (std::size_t i = first; i < line.size();) {
        i += decode_utf8(line, i, c);
        // A control of 0x80-0x9F is no character of the code page on its own.
        const int byte = c >= 0x80 && c < 0xA0 ? -1 : windows_1252_byte(c);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return true;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_windows_1252_as_utf8(std::string& out, std::string_view text)
{
    for (char ch : text)
        append_utf8(out, windows_1252_char(static_cast<unsigned char>(ch)));
}

void append_utf8_name_to_markup(std::string& out, std::string_view name,
                                const std::function<void(std::string&, std::string_view)>& escape)
{
    if (!is_utf8(name)) {
        escape(out, name);
        return;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string run;
    char32_t c;
    for (std::size_t i = 0; i < name.size();) {
        i += decode_utf8(name, i, c);
        const int byte = windows_1252_byte(c);
        if (byte >= 0) {
            run += static_cast<char>(byte);
            continue;
        }
        escape(out, run);
        run.clear();
        std::string reference = "&#x";
        bool leading = true;
        for (int shift = 20; shift >= 0; shift -= 4) {
            const unsigned digit = (c >> shift) & 0xF;
            if (leading && digit == 0 && shift > 8)
                continue;
            leading = false;
            reference += hex[digit];
        }
        out += reference + ";";
    }
    escape(out, run);
}

}  // namespace tabulix::platform

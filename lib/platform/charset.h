// Character sets at the edges: Windows-1252, the code page of every file the
// suite reads and writes, against UTF-8, the encoding of Linux names,
// terminals and of files saved by UTF-8 editors. Pure functions, the same on
// both platforms.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tabulix::platform {

// True when any byte of the text is 0x80 or above (the text is not pure ASCII).
bool has_high_byte(const unsigned char* bytes, std::size_t count);

// When `line` is valid UTF-8 and holds at least one multi-byte sequence, puts
// its Windows-1252 equivalent into `out` (a character Windows-1252 cannot hold
// becomes '?') and returns true. Otherwise (pure ASCII, or not UTF-8, such as a
// Windows-1252 line with an umlaut) returns false and leaves `out` alone.
bool utf8_line_to_windows_1252(std::string_view line, std::string& out);

// The Windows-1252 byte of a character, or -1 when the code page cannot hold
// it. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the control characters of the same number, as Windows reads them.
int windows_1252_byte(char32_t c);

// The character a Windows-1252 byte stands for (the inverse of windows_1252_byte).
char32_t windows_1252_char(unsigned char byte);

// Appends one character as UTF-8.
void append_utf8(std::string& out, char32_t c);

// Appends Windows-1252 text as UTF-8.
void append_windows_1252_as_utf8(std::string& out, std::string_view text);

// Appends a name given in UTF-8 to a Windows-1252 XML or HTML document: each
// run of characters the code page holds goes, converted, through `escape`
// (which appends it with the document's escaping); every other character
// becomes a numeric character reference ("&#x4E2D;"). A name that is not
// valid UTF-8 goes through `escape` unchanged.
void append_utf8_name_to_markup(std::string& out, std::string_view name,
                                const std::function<void(std::string&, std::string_view)>& escape);

}  // namespace tabulix::platform

// Text primitives and character classes of the protocol library.
//
// Texts are single-byte texts (Windows-1252). Columns are 1-based and a column
// range a..b includes both ends. A column beyond the end of a text reads as the
// end-of-text character '\0', which counts as a text character.
#pragma once

#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace tabulix {

// Character at a 1-based column; '\0' for a column before 1 or beyond the end.
inline char char_at(std::string_view text, int column)
{
    if (column < 1 || static_cast<std::size_t>(column) > text.size())
        return '\0';
    return text[static_cast<std::size_t>(column) - 1];
}

// Columns from..to of a text: `to` is lowered to the text's length, a `from`
// below 1 counts as 1, and the view is empty when `to` is then below `from`.
std::string_view column_view(std::string_view text, int from, int to);

// Integer value of a text: leading white space skipped, an optional sign, then
// decimal digits up to the first non-digit; 0 without digits. Values beyond
// the range of int are clamped to INT_MAX / INT_MIN.
int text_to_int(std::string_view text);

// Floating value of a text: leading white space skipped, an optional sign,
// digits with an optional point and an optional exponent, read as far as they
// go; 0 without digits. The point is the only decimal separator; "inf", "nan"
// and hexadecimal forms are not numbers. A value too large for a double gives
// the largest finite double of its sign, one too small gives zero.
double text_to_double(std::string_view text);

// Copies columns from..to of src (see column_view) into dest and returns the
// integer value of the copy.
int substring_at(std::string& dest, std::string_view src, int from, int to);

// Copies src into dest with every `to_replace` byte turned into `replacement`.
void replace_char(std::string& dest, std::string_view src, char replacement, char to_replace);

// Powers of ten that a double holds exactly: 1e0 to 1e22.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number printed right-aligned in `width` columns with its leading blanks
// turned into zeros: zero_padded(7, 4) is "0007". A number wider than
// `width` is printed whole.
std::string zero_padded(int number, int width);

// The number of a protocol or of a numbered file, as the suite names its
// files: zero_padded in four columns (17 -> "0017", 12345 -> "12345").
std::string four_digit_number(int number);

// What without_line_end does with a line that is only its line end "\n".
enum class lone_line_end {
    removed,  // it gives the empty text
    kept,     // it stays "\n" (an empty line then still ends a line of its own)
};

// A line as read (with its line end '\n', which a piece of a longer line or a
// last line may lack) without that line end; every other character stays.
inline std::string_view without_line_end(std::string_view line, lone_line_end lone)
{
    const std::size_t least = lone == lone_line_end::kept ? 2 : 1;
    if (line.size() >= least && line.back() == '\n')
        line.remove_suffix(1);
    return line;
}

// ASCII letters A-Z as a-z; every other byte is kept (platform/ascii.h).
using platform::ascii_lower;
std::string ascii_lowered(std::string_view text);

// Blank or tab: what separates words on a line.
inline bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }
// White space as the C library counts it: blank, tab, line feed, carriage
// return, vertical tab, form feed.
inline bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Character classes. (Inline: the recognisers call them for every column
// they test.)
inline bool is_digit_char(char c) { return c >= '0' && c <= '9'; }                      // '0'-'9'
inline bool is_minus_char(char c) { return c == '-'; }                                  // '-'
inline bool is_digit_or_minus(char c) { return is_digit_char(c) || is_minus_char(c); }  // '0'-'9' and '-'
inline bool is_point_char(char c) { return c == '.'; }                                  // '.'
inline bool is_blank_char(char c) { return c == ' '; }                                  // ' '
inline bool is_degree_char(char c) { return static_cast<unsigned char>(c) == 0xB0; }    // byte 0xB0
inline bool is_apostrophe_char(char c) { return c == '\''; }                            // '\''
// Blank, digit, point or minus: what may stand in the integer part of a
// right-aligned printed number, leading blanks included.
inline bool is_number_char(char c)
{
    return is_blank_char(c) || is_digit_char(c) || is_point_char(c) || is_minus_char(c);
}
// Neither blank, nor digit, nor point. Minus and '\0' are text characters.
inline bool is_text_char(char c) { return !is_blank_char(c) && !is_digit_char(c) && !is_point_char(c); }

}  // namespace tabulix

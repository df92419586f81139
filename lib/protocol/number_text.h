// Numbers as text: rounding half away from zero and the decimal text of a
// value with at most seven decimals.
#pragma once

#include <string>

namespace tabulix {

// Decimal separators: the comma for the semicolon table and the HTML table,
// the point for XML and VBScript.
inline constexpr char decimal_comma = ',';
inline constexpr char decimal_point = '.';

// x rounded half away from zero to n decimals (to a whole number when n < 1):
// 2.5 -> 3, -2.5 -> -3. A value too large to scale has no decimals to round
// and is returned as it is.
double round_decimals(double x, int n);

// The text of x with at most seven decimals, rounded half away from zero,
// without trailing zeros and without a separator when nothing follows it:
// 10.012 -> "10,012", 2.50 -> "2,5", 10.0 -> "10", -0.5 -> "-0,5".
// A negative value whose magnitude rounds to 0 keeps its sign ("-0"); a
// negative zero counts as 0. The integer part is written whole, however
// large. A NaN is written as "0" and an infinity as the largest finite value
// of its sign.
void format_decimal(std::string& dest, double x, char separator);
// The same text as a value, for callers that do not reuse a buffer.
std::string decimal_text(double x, char separator);

}  // namespace tabulix

// Reading the fields of recognised protocol lines, and the exporters' row.
//
// Columns of a measurement line: number 1-4, nominal 6-20, upper tolerance
// 28-43, lower tolerance 45-60, actual value 62-75, deviation 77-91, amount
// out of tolerance 100-112. Range line: referenced element 40-43, range value
// 62-75. Element line: number 1-4, element text from column 77.
#pragma once

#include <string>
#include <string_view>

namespace tabulix {

// One output row of the exporters; the field names are the XML tags and the
// settings keys.
struct protocol_row {
    int number = 0;       // element number of the last element line
    int measurement = 0;  // measurement number (columns 1-4)
    double nominal = 0.0;
    double value = 0.0;
    double up_tol = 0.0;
    double low_tol = 0.0;
    double diff = 0.0;
    double out_tol = 0.0;
    int element1 = 0;          // element of the first range line of the last run
    double spannweite1 = 0.0;  // its range value
    int element2 = 0;          // element of the second range line of that run
    double spannweite2 = 0.0;  // its range value
    std::string mass_named;    // element text of the last element line
    std::string label;         // text before the nominal (only when the walk reads labels)
    int count = 0;             // running number of the row, from 1
};

// Integer value of columns 1-4.
int line_number(std::string_view line);

// The token of columns a..b that field_value reads: from the last blank of
// the range to column b (from one column before a when the range holds no
// blank). Empty when the line (counting its line end) is shorter than b.
std::string_view field_token(std::string_view line, int a, int b);

// Value of columns a..b: the last blank-delimited token of the range (a
// right-aligned number ending in column b is read whole, a field ending in
// blanks gives 0), read as an angle in an angle line and as a decimal number
// otherwise. 0 when the line (counting its line end) is shorter than b.
double field_value(std::string_view line, int a, int b);

// The same value read as a decimal number whatever the line's form: the token
// of field_token(line, a, b) through text_to_double, the common shapes (sign,
// up to 15 digits, a point) in one pass.
double decimal_field_value(std::string_view line, int a, int b);

// Decimal degrees of an angle token such as " -12°30'00" (seconds_decimals 0)
// or " 1°23'45.6" (seconds_decimals 1). The degree sign and apostrophe are not
// checked. 0 for a token too short to hold a degree digit and the pattern.
double parse_angle(std::string_view token, int seconds_decimals);

// For a measurement line (decimal or angle): sets the six values and returns
// the measurement number (which may itself be 0). Otherwise returns 0 and
// leaves the values unchanged.
int read_measurement(std::string_view line, double& nominal, double& up_tol, double& low_tol, double& value,
                     double& diff, double& out_tol);

// Element number of an element line; 0 for any other line.
int read_element(std::string_view line);

// For a range line: sets range to the value of columns 62-75 and returns the
// referenced element (columns 40-43). Otherwise returns 0 and leaves range
// unchanged.
int read_range(std::string_view line, double& range);

// The label of a measurement line: the text of columns 6-20 before the
// nominal value ("X", "D", "Rund"), its words joined by one blank; empty when
// there is none.
void measurement_label(std::string& dest, std::string_view line);

// Columns 77 up to the line's last character, which is taken for its line
// end; empty when the line (counting its line end) is shorter than 78.
void element_text(std::string& dest, std::string_view line);

}  // namespace tabulix

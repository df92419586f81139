// VDA-FS records and the point statements the VDA-FS tools work on.
//
// A record is one text line of 80 columns: columns 1-72 hold the statement
// text, padded with blanks, columns 73-80 the record's sequence number,
// right-aligned and padded with zeros. The tools find statements by searching
// a line for fixed texts ("MDI /", "PSET /", "POINT /") and copy everything
// else through as text.
#pragma once

#include <string>
#include <string_view>

#include "platform/textfile.h"

namespace tabulix::vda {

// Columns of statement text in front of the sequence field.
inline constexpr std::size_t record_text_columns = 72;

// Characters taken in one read: a longer physical line arrives as several lines.
inline constexpr std::size_t record_read_chars = 254;

// Reads the lines of a VDA-FS file without their line ends, in pieces of at
// most record_read_chars characters; a line of exactly that length is one line.
class record_reader {
public:
    bool open(const std::string& path)
    {
        split_ = false;
        return reader_.open(path);
    }
    void close() { reader_.close(); }
    // The next line; false at the end of the input.
    bool read(std::string& line);
    // True when a read failed for another reason than the end of the input.
    bool failed() const { return reader_.failed(); }

private:
    platform::text_reader reader_;
    bool split_ = false;  // the previous piece ended at full length, without line end
};

// The first 72 characters of a line: its statement text.
std::string_view record_text(std::string_view line);

// The sequence field of a number: "%8i" with every blank turned into '0'
// (1010 gives "00001010"); a number of more than 8 digits takes more columns.
std::string sequence_field(int number);

// The statement text, blanks up to column 72 (none when the text already has 72
// or more characters; it is never cut), then the sequence field of the number.
std::string format_record(std::string_view text, int number);

enum class element_kind { mdi, pset };

// An MDI or PSET header line as read by parse_element_header.
struct element_header {
    element_kind kind = element_kind::mdi;
    int number = 0;           // digits directly after the name's first 'M' / 'P'
    int point_count = 0;      // how many of the following lines are its points
    std::string name_prefix;  // the text before that letter
};

// Whether the line holds "MDI /" or "PSET /".
bool is_element_header(std::string_view line);
// Whether the line holds "POINT /".
bool holds_point_statement(std::string_view line);

// Reads a header line '<name> = MDI / <n>,' or '<name> = PSET / <n>,'.
// The element number is the run of digits directly after the first 'M' (MDI)
// or 'P' (PSET) of the line, 0 without digits; the name prefix is the text in
// front of that letter. The point count is the run of digits after the first
// '/' of the line, blanks before it skipped; 0 without digits.
element_header parse_element_header(std::string_view line);

// The numbers of a point: coordinates and, for MDI points, the vector.
struct vda_point {
    double x = 0, y = 0, z = 0;
    double i = 0, j = 0, k = 0;
};

// Reads a point line: comma-separated fields, each read as the leading decimal
// number of the field (0 when it has none); x, y, z and, for MDI, i, j, k.
// Whatever follows a number in its field and any further field is ignored.
vda_point parse_point_line(std::string_view line, element_kind kind);

// A single POINT statement named 'E<element>P<point> = POINT / x,y,z'.
struct point_statement {
    int element = 0;         // the number between the first character and the first 'P'
    int point = 0;           // the number directly after that 'P', up to the '='
    vda_point point_values;  // x, y, z from the fields after "POINT /"
};

point_statement parse_point_statement(std::string_view line);

// A coordinate as written in statements: "%10.4f".
std::string format_coordinate(double value);

// The HTML point table: its first two lines, one row per point and the closing
// line. Numbers are written with a decimal comma and at most seven decimals;
// the vector cells stay empty unless with_vector is set.
std::string point_table_head();
std::string point_table_row(int element, int point, const vda_point& p, bool with_vector);
std::string point_table_end();

}  // namespace tabulix::vda

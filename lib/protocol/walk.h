// Reading a protocol printout the way every exporter does: the protocol
// number that names the output files, and the walk through the protocol that
// hands header lines and measurement rows to the exporter's writers.
//
// An exporter plugs into the walk through walk_settings:
//   header_line   writes one header line (how: its own format),
//   element_text  treats the text of an element line before it becomes
//                 mass_named (drop a character, XML-escape, double quotes),
//   row           writes one row,
//   line_handled  learns that a line has been handled, whatever its kind
//                 (for framing that depends on the line count),
// and chooses the number of header lines, whether unnumbered measurement
// lines give rows, and the decimal separator of the row's texts.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/textfile.h"
#include "protocol/fields.h"
#include "protocol/number_text.h"

namespace tabulix {

// Longest piece of a protocol line read at once; a longer physical line is
// handled as several lines.
inline constexpr std::size_t protocol_line_chars = 254;

// The protocol number of the protocol at `path`, as four digits ("0017"), or
// the empty text. It is the number in columns 1-4 of the line before the
// first numbered measurement line when the line before the second one holds
// the same number (and the two measurement numbers differ), else the number
// of the first measurement line; each of the two searches gives up after 99
// lines. The result says how the search ended.
enum class number_search {
    found,       // a first measurement line was found (dest holds the number)
    ended,       // the protocol ended, or could not be opened, before one
    gave_up,     // the first search read 99 lines without one
    unreadable,  // a read failed (dest is empty)
};
number_search protocol_number(std::string& dest, const std::string& path);

// How a protocol number scan reads the protocol: the longest piece of a line
// read at once in the first and in the second search, and the test that makes
// a line a measurement line (besides its columns 1-4 not being blank).
struct number_scan {
    std::size_t first_chars = protocol_line_chars;
    std::size_t second_chars = protocol_line_chars;
    // nullptr: a measurement line with decimal or angle values.
    bool (*is_measurement)(std::string_view line) = nullptr;
};

// The protocol number as above, scanned the given way.
number_search protocol_number(std::string& dest, const std::string& path, const number_scan& scan);

// A protocol number as text: right-aligned in four columns, blanks written as
// zeros (17 -> "0017", -5 -> "00-5"; five digits stay five digits).
void protocol_number_text(std::string& dest, int number);

// The eight decimal fields of a row as text (format_decimal with the walk's
// separator).
struct row_texts {
    std::string nominal;
    std::string value;
    std::string up_tol;
    std::string low_tol;
    std::string diff;
    std::string out_tol;
    std::string spannweite1;
    std::string spannweite2;
};

// What an exporter supplies to the walk. Every writer may be left empty.
struct walk_settings {
    // Lines of the protocol's beginning that are header text: each line up to
    // this count that is not a measurement, element or range line.
    int header_lines = 21;
    // Above 0: a measurement line without a number (blank columns 1-4) gives
    // a row with measurement 0. Negative measurement numbers never give rows.
    int write_unnumbered_rows = 0;
    // Decimal separator of the row's texts.
    char separator = decimal_comma;
    // Whether rows carry the label of their measurement line (protocol_row::label).
    bool read_labels = false;

    // A header line: its line counter (from 1) and the line as read, with its
    // line end '\n' kept (a piece of a longer line, or the protocol's last
    // line, may lack it).
    std::function<void(long long line_counter, std::string_view line)> header_line;

    // Receives the element text of an element line (columns 77 to the end,
    // without the line end) and may change it; the result becomes mass_named
    // of the following rows.
    std::function<void(std::string& text)> element_text;

    // A row: its whole and text fields (number, measurement, element1,
    // element2, mass_named, and count, the running number of the row from 1)
    // in `row`, its decimal fields as text in `texts`. The decimal fields of
    // `row` hold the values that the texts show.
    std::function<void(const protocol_row& row, const row_texts& texts)> row;

    // Called after each line has been handled, whatever its kind, with its
    // line counter.
    std::function<void(long long line_counter)> line_handled;
};

// Walks the open protocol from where it stands to its end, line by line, and
// calls the writers. Element number and text, and the referenced elements and
// ranges of the last run of range lines, carry over from row to row until the
// next element line or run of range lines. Returns the number of lines read;
// protocol.failed() tells whether reading stopped on an error.
long long walk_protocol(platform::text_reader& protocol, const walk_settings& settings);

}  // namespace tabulix

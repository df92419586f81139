/*
 * Finds the number that names a protocol, and walks a protocol line by line to turn its
 * measurement lines into rows for the caller's writers. The number search runs twice on one open
 * reader, so the second run goes on right behind the first hit. The walk keeps a single row for
 * its whole run: range and element lines fill parts of it, and a measurement line adds its values
 * and hands it out, so line order decides what a row carries. A read error ends the loops just as
 * the end of the protocol does, so failed() must be asked afterwards.
 */
#include "protocol/walk.h"

#include <cstdio>

#include "protocol/classify.h"
#include "protocol/text.h"

namespace tabulix {

namespace {

// A search for a numbered measurement line stops (failing) at its 100th line.
constexpr int search_limit = 100;

// The defaults describe a search that ran out of lines; the two numbers are set only on a hit.
struct search_hit {
    number_search found = number_search::ended;
    int lines = 0;        // lines read by this search
    int measurement = 0;  // columns 1-4 of the measurement line
    int previous = 0;     // columns 1-4 of the line before it (0 for none)
};

bool is_decimal_or_angle_line(std::string_view line) { return is_measurement_line(line) || angle_line_form(line) > 0; }

bool is_numbered_measurement_line(std::string_view line, const number_scan& scan)
{
    const auto is_measurement = scan.is_measurement ? scan.is_measurement : is_decimal_or_angle_line;
    // Only four blanks count as no number; any other text in columns 1-4 passes and is left to
    // line_number.
    return is_measurement(line) && column_view(line, 1, 4) != "    ";
}

// Reads on until a numbered measurement line, in pieces of at most `chars`
// characters; the line before it is the previous line of this search (none
// for the search's first line).
search_hit find_measurement_line(platform::text_reader& protocol, std::string& line, std::string& previous,
                                 std::size_t chars, const number_scan& scan)
{
    search_hit hit;
    previous.clear();
    while (protocol.read_line(line, chars)) {
        ++hit.lines;
        // The count is raised before this test, so the 100th line is read but never examined.
        if (hit.lines >= search_limit) {
            hit.found = number_search::gave_up;
            return hit;
        }
        if (is_numbered_measurement_line(line, scan)) {
            hit.found = number_search::found;
            hit.measurement = line_number(line);
            hit.previous = line_number(previous);
            return hit;
        }
        // Swapping keeps the line for the next round without copying it; the next read refills the
        // other buffer.
        previous.swap(line);
    }
    return hit;
}

}  // namespace

number_search protocol_number(std::string& dest, const std::string& path)
{
    return protocol_number(dest, path, number_scan{});
}

number_search protocol_number(std::string& dest, const std::string& path, const number_scan& scan)
{
    dest.clear();
    platform::text_reader protocol;
    if (!protocol.open(path))
        return number_search::ended;
    std::string line;
    std::string previous;
    const search_hit first = find_measurement_line(protocol, line, previous, scan.first_chars, scan);
    // Asked before the search result, since a failed read otherwise looks like the end of the
    // protocol.
    if (protocol.failed())
        return number_search::unreadable;
    if (first.found != number_search::found)
        return first.found;
    search_hit second = find_measurement_line(protocol, line, previous, scan.second_chars, scan);
    if (protocol.failed())
        return number_search::unreadable;
    // A missing second line counts as 0, so a nonzero number before the first line finds no match
    // and the first measurement number is used.
    if (second.found != number_search::found)
        second.measurement = second.previous = 0;

    // Both measurement lines after lines of the same number: that number names
    // the protocol, unless the measurement numbers agree as well.
    bool same_previous = first.previous == second.previous;
    // With 17 before both lines and measurements 1 and 2 the result is "0017". With 17 before both
    // but measurement 1 twice, or with 17 and 18 before them, it is "0001".
    const bool same_measurement = first.measurement == second.measurement;
    if (same_previous && same_measurement)
        same_previous = false;
    protocol_number_text(dest, same_previous ? first.previous : first.measurement);
    return number_search::found;
}

void protocol_number_text(std::string& dest, int number) { dest = four_digit_number(number); }

long long walk_protocol(platform::text_reader& protocol, const walk_settings& settings)
{
    protocol_row row;
    row_texts texts;
    std::string line;
    long long line_counter = 0;
    int range_run = 0;

    while (protocol.read_line(line, protocol_line_chars)) {
        ++line_counter;
        switch (classify_line(line)) {
        case line_other:
            range_run = 0;
            // The counter runs over all lines read, pieces of long lines included, so the limit is
            // a position in the protocol and not a number of header lines written.
            if (line_counter <= settings.header_lines && settings.header_line)
                settings.header_line(line_counter, line);
            break;
        case line_range:
            ++range_run;
            // The first line of a run clears the second range, or a run of one line would keep the
            // second range of an earlier run. From the third line on, a run changes nothing.
            if (range_run == 1) {
                row.element2 = 0;
                row.spannweite2 = 0.0;
                row.element1 = read_range(line, row.spannweite1);
            } else if (range_run == 2) {
                row.element2 = read_range(line, row.spannweite2);
            }
            break;
        case line_element:
            range_run = 0;
            row.number = read_element(line);
            element_text(row.mass_named, line);
            // The writer edits the row's own text, so its change lasts until the next element
            // line.
            if (settings.element_text)
                settings.element_text(row.mass_named);
            break;
        case line_measurement:
            range_run = 0;
            // Cleared first so that a value the line does not supply cannot carry over from the
            // measurement before.
            row.nominal = row.up_tol = row.low_tol = row.value = row.diff = row.out_tol = 0.0;
            row.measurement =
                read_measurement(line, row.nominal, row.up_tol, row.low_tol, row.value, row.diff, row.out_tol);
            if (row.measurement > 0 || (row.measurement == 0 && settings.write_unnumbered_rows > 0)) {
                // Only lines that give a row are counted, so the running number has no gaps where
                // lines are skipped.
                ++row.count;
                if (settings.read_labels)
                    measurement_label(row.label, line);
                format_decimal(texts.nominal, row.nominal, settings.separator);
                format_decimal(texts.value, row.value, settings.separator);
                format_decimal(texts.up_tol, row.up_tol, settings.separator);
                format_decimal(texts.low_tol, row.low_tol, settings.separator);
                format_decimal(texts.diff, row.diff, settings.separator);
                format_decimal(texts.out_tol, row.out_tol, settings.separator);
                format_decimal(texts.spannweite1, row.spannweite1, settings.separator);
                format_decimal(texts.spannweite2, row.spannweite2, settings.separator);
                // Row and texts are reused for the next measurement line; a writer that needs them
                // later must copy them.
                if (settings.row)
                    settings.row(row, texts);
            }
            break;
        }
        if (settings.line_handled)
            settings.line_handled(line_counter);
    }
    return line_counter;
}

}  // namespace tabulix

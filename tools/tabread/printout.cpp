/*
 * Reads range, element and measurement lines by their columns and builds table rows from them. In
 * a plain printout, range lines fill the elements, an element line fills the block data, and each
 * measurement line adds its values and may write a row. The record therefore keeps element and
 * block data from row to row until another line replaces or clears them. With the Quartis setting,
 * the first measurement line of a block fetches that data from the line history instead. Numbers
 * stay as doubles in run.printout until finish_measurement turns them into text.
 */
#include "tabread/printout.h"

#include <cmath>

#include "protocol/fields.h"
#include "protocol/number_text.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace tabulix::tabread {

namespace {

// A single byte, as in Latin-1 and Windows-1252; the column positions likewise count bytes.
constexpr char degree_sign = '\xB0';

// Reference columns of a range line.
struct reference_columns {
    int from;
    int to;
};
constexpr reference_columns plain_reference{45, 51};
constexpr reference_columns quartis_reference{48, 56};

// tabread_field_value for a line whose angle shape is known.
double field_value_in(std::string_view line, int a, int b, bool angle_line)
{
    // The field must be there in full: for columns 62-75, a line of 74 characters gives 0 even if
    // digits stand in the field. A negative b counts as 0, so the cast cannot turn it into a huge
    // size.
    if (line.size() < static_cast<std::size_t>(b < 0 ? 0 : b))
        return 0.0;
    if (!angle_line)
        return decimal_field_value(line, a, b);
    return parse_tabread_angle(field_token(line, a, b));
}

void cut(std::string& dest, std::string_view line, int a, int b) { dest.assign(column_view(line, a, b)); }

// Element k (1 or 2) as a range line describes it.
void read_element_data(tabread_run& run, std::string_view line, int k, reference_columns reference)
{
    printout_state& state = run.printout;
    table_record& record = run.output.record;
    const double range = tabread_field_value(line, 62, 75);
    // A line that ends before column 39 leaves the reference of an earlier range line in place,
    // and that one is then stored for this element.
    if (line.size() > 38)
        blankless(state.element_reference, line, 39, 46);
    const int points = text_to_int(column_view(line, 57, 60));
    if (k == 1) {
        state.range1 = range;
        state.points1 = points;
        record.element1 = state.element_reference;
        cut(record.bezug1, line, reference.from, reference.to);
        trimmed_field(record.element_art1, line, 6, 37);
        element_text(record.element_name1, line);
    } else {
        state.range2 = range;
        state.points2 = points;
        record.element2 = state.element_reference;
        cut(record.bezug2, line, reference.from, reference.to);
        trimmed_field(record.element_art2, line, 6, 37);
        element_text(record.element_name2, line);
    }
}

// Puts the record into the form for a block with one element: the name of the second becomes "0",
// its numbers 0 and its texts empty. Without this, element 2 of an earlier block would show up in
// the new rows.
void clear_second_element(tabread_run& run)
{
    table_record& record = run.output.record;
    record.element2.assign(1, '0');
    run.printout.range2 = 0.0;
    run.printout.points2 = 0;
    record.bezug2.clear();
    record.element_art2.clear();
    record.element_name2.clear();
}

// Clears what the two elements add to a row; their names stay.
void clear_both_elements(tabread_run& run)
{
    table_record& record = run.output.record;
    run.printout.range1 = 0.0;
    run.printout.range2 = 0.0;
    run.printout.points1 = 0;
    run.printout.points2 = 0;
    record.bezug1.clear();
    record.bezug2.clear();
    record.element_art1.clear();
    record.element_art2.clear();
    record.element_name1.clear();
    record.element_name2.clear();
}

// Drops all blanks and, with mass_correct 1, turns each minus into an underscore: " 1-2" becomes
// "1_2", otherwise "1-2".
void finish_number(std::string& number, std::string_view text, int mass_correct)
{
    number.clear();
    for (char c : text) {
        if (c == ' ')
            continue;
        number += (mass_correct == 1 && c == '-') ? '_' : c;
    }
}

// The block number of a plain printout's line: columns 1-4.
void plain_block_number(tabread_run& run, std::string_view line)
{
    finish_number(run.output.record.number, column_view(line, 1, 4), run.settings.mass_correct);
}

// The block number of a Quartis printout's line: its first token; the rest of
// the line becomes the Quartis rest.
void quartis_block_number(tabread_run& run, std::string_view line)
{
    std::string token;
    std::string& rest = run.printout.quartis_rest;
    split_first_token(token, rest, line);
    if (token.empty()) {
        // When the first split gives an empty token, the remainder is split once more. It is
        // copied first because rest is also where the split writes its result.
        const std::string after(rest);
        split_first_token(token, rest, after);
    }
    finish_number(run.output.record.number, token, run.settings.mass_correct);
}

// Reads the values, `measurement`, `toleranz_feld`, `pre_dat` and the
// percentage of a measurement line; returns the measurement number.
int read_measurement_values(tabread_run& run, std::string_view line)
{
    printout_state& state = run.printout;
    table_record& record = run.output.record;
    // A measurement line closes the run of range lines, so the next range line starts again with
    // element 1.
    state.range_run = 0;
    state.nominal = state.value = state.up_tol = state.low_tol = 0.0;
    // The shape is decided once for the whole line, so all six values are read the same way,
    // either as angles or as decimals.
    const bool angle = is_tabread_angle_line(line);
    state.nominal = field_value_in(line, 6, 20, angle);
    state.up_tol = field_value_in(line, 28, 43, angle);
    state.low_tol = field_value_in(line, 45, 60, angle);
    state.value = field_value_in(line, 62, 75, angle);
    state.diff = field_value_in(line, 77, 91, angle);
    state.out_tol = field_value_in(line, 100, 112, angle);
    blankless(record.measurement, line, 1, 4);
    // Blank columns 1-4 give the text "0", so the cell is never empty.
    if (record.measurement.empty())
        record.measurement.assign(1, '0');
    text_before_last_blank(record.toleranz_feld, line, 22, 26);
    text_before_last_blank(record.pre_dat, line, 6, 20);
    state.percentage = text_to_int(column_view(line, 93, 97));
    return text_to_int(column_view(line, 1, 4));
}

// The value texts of the row, then the row itself when its number allows.
void finish_measurement(tabread_run& run, int measurement_number)
{
    const printout_state& state = run.printout;
    table_record& record = run.output.record;
    format_decimal(record.diff, state.diff, decimal_comma);
    format_decimal(record.out_tol, state.out_tol, decimal_comma);
    format_decimal(record.nominal, state.nominal, decimal_comma);
    format_decimal(record.value, state.value, decimal_comma);
    format_decimal(record.up_tol, state.up_tol, decimal_comma);
    format_decimal(record.low_tol, state.low_tol, decimal_comma);
    format_decimal(record.spannweite1, state.range1, decimal_comma);
    format_decimal(record.spannweite2, state.range2, decimal_comma);
    format_decimal(record.wirklaenge1, state.effective_length1, decimal_comma);
    format_decimal(record.wirklaenge2, state.effective_length2, decimal_comma);
    record.prozent = std::to_string(state.percentage);
    record.points1 = std::to_string(state.points1);
    record.points2 = std::to_string(state.points2);
    // A positive number always gives a row, 0 only when all_rows is above 0, and a negative number
    // never. The record is filled in each case, but the row number advances only for rows that are
    // written.
    if (measurement_number > 0 || (measurement_number == 0 && run.all_rows > 0)) {
        advance_row_number(run.output);
        write_data_row(run.output, run.settings, false);
    }
}

// The line must reach column 6, where the element type begins.
bool is_long_range_line(std::string_view line) { return is_tabread_range_line(line) && line.size() > 5; }

// The first measurement line of a Quartis block takes its elements from the
// range lines above the block line and its block data from the block line.
void start_quartis_block(tabread_run& run)
{
    const line_history& history = run.history;
    table_record& record = run.output.record;
    clear_both_elements(run);
    // Cleared because a short range line leaves this text as it is; the new block would otherwise
    // take over the reference of an earlier one.
    run.printout.element_reference.clear();
    int elements = 0;
    // At the first measurement line, previous is the block line, so the range lines stand at
    // second_previous and third_previous. The upper one counts only if the lower one is a range
    // line too. With two of them the upper is element 1 and the lower element 2; a single one is
    // element 1.
    if (is_long_range_line(history.second_previous)) {
        elements = 1;
        if (is_long_range_line(history.third_previous))
            elements = 2;
    }
    if (elements == 1) {
        clear_second_element(run);
        read_element_data(run, history.second_previous, 1, quartis_reference);
    } else if (elements == 2) {
        read_element_data(run, history.third_previous, 1, quartis_reference);
        read_element_data(run, history.second_previous, 2, quartis_reference);
    }
    const std::string_view block_line = history.previous;
    // Must come before toleranz_art is set below, since this call fills quartis_rest with what
    // follows the block number.
    quartis_block_number(run, block_line);
    element_text(record.mass_named, block_line);
    effective_length_parts(block_line, run.printout.effective_length1, run.printout.effective_length2);
    trimmed_field(record.toleranz_art, run.printout.quartis_rest, 1, 38);
}

}  // namespace

double tabread_field_value(std::string_view line, int a, int b)
{
    return field_value_in(line, a, b, is_tabread_angle_line(line));
}

double parse_tabread_angle(std::string_view token)
{
    const std::size_t degree = token.find(degree_sign);
    if (degree == std::string_view::npos)
        return 0.0;
    // The search starts behind the degree sign, so an apostrophe before it does not count.
    const std::size_t apostrophe = token.find('\'', degree + 1);
    if (apostrophe == std::string_view::npos)
        return 0.0;
    const double degrees = text_to_double(token.substr(0, degree));
    const double minutes = text_to_double(token.substr(degree + 1, apostrophe - degree - 1));
    const double seconds = text_to_double(token.substr(apostrophe + 1));
    // The sign of the degrees text counts even when the degrees are zero:
    // -0°30'00 is half a degree below zero.
    const double sign = std::signbit(degrees) ? -1.0 : 1.0;
    // Minutes and seconds are added to the size of the degrees, and the sign is applied to the
    // sum. For -12°30'00 that is -(12 + 0.5) = -12.5; adding them to the signed degrees would give
    // -11.5.
    return sign * (sign * degrees + minutes / 60.0 + seconds / 3600.0);
}

void trimmed_field(std::string& dest, std::string_view text, int a, int b)
{
    std::string_view part = column_view(text, a, b);
    // The last character goes whatever it is, and only then the blanks. For columns 6-37 that is
    // column 37, or the final character of a line that ends earlier.
    if (!part.empty())
        part.remove_suffix(1);
    while (!part.empty() && part.back() == ' ')
        part.remove_suffix(1);
    dest.assign(part);
}

void text_before_last_blank(std::string& dest, std::string_view line, int a, int b)
{
    std::string_view part = column_view(line, a, b);
    // The last character is left out of the search, so a blank closing the field does not count as
    // the separator: "X 12.5 " gives "X". The size test also keeps size() - 1 from wrapping around
    // on an empty cut.
    const std::size_t blank = part.size() < 2 ? std::string_view::npos : part.substr(0, part.size() - 1).rfind(' ');
    if (blank == std::string_view::npos) {
        dest.clear();
        return;
    }
    part = part.substr(0, blank);
    const std::size_t first = part.find_first_not_of(' ');
    // Only blanks stand before the separator, as in "   12.5", so there is no prefix text.
    if (first == std::string_view::npos) {
        dest.clear();
        return;
    }
    part = part.substr(first, part.find_last_not_of(' ') - first + 1);
    dest.assign(part);
}

void effective_length_parts(std::string_view line, double& first, double& second)
{
    std::string_view part = column_view(line, 45, 60);
    if (!part.empty())
        part.remove_suffix(1);
    // The last slash divides the two values: "120.5/80.25 " gives 120.5 and 80.25. Without a slash
    // the second is set to 0, so that no length from an earlier line remains.
    const std::size_t slash = part.rfind('/');
    if (slash == std::string_view::npos) {
        first = text_to_double(part);
        second = 0.0;
    } else {
        first = text_to_double(part.substr(0, slash));
        second = text_to_double(part.substr(slash + 1));
    }
}

void blankless(std::string& dest, std::string_view line, int a, int b)
{
    dest.clear();
    for (char c : column_view(line, a, b)) {
        if (c != ' ')
            dest += c;
    }
}

void handle_range_line(tabread_run& run, std::string_view line)
{
    printout_state& state = run.printout;
    ++state.range_run;
    // element_lines counts the element lines since the last range line; handle_measurement_line
    // uses it to see whether the elements still belong to the block.
    state.element_lines = 0;
    // The first range line of a run also clears element 2, in case no second one follows. The
    // second fills it, and further lines of the same run change nothing but the count.
    if (state.range_run == 1) {
        clear_second_element(run);
        read_element_data(run, line, 1, plain_reference);
    } else if (state.range_run == 2) {
        read_element_data(run, line, 2, plain_reference);
    }
}

void handle_element_line(tabread_run& run, std::string_view line)
{
    printout_state& state = run.printout;
    table_record& record = run.output.record;
    ++state.element_lines;
    state.range_run = 0;
    plain_block_number(run, line);
    element_text(record.mass_named, line);
    effective_length_parts(line, state.effective_length1, state.effective_length2);
    trimmed_field(record.toleranz_art, line, 6, 43);
}

void handle_measurement_line(tabread_run& run, std::string_view line)
{
    if (run.settings.quartis == 1) {
        const int number = read_measurement_values(run, line);
        // The values are read first because their number decides whether the block data is
        // fetched; start_quartis_block leaves those values alone. A line with number 0 never
        // fetches block data.
        if (run.recognition.measurement_run == 1 && number != 0)
            start_quartis_block(run);
        finish_measurement(run, number);
        return;
    }
    // More than one element line since the last range line means this block has no range lines of
    // its own. After range, element, measurement, element, the next measurement line finds a count
    // of 2, and the data of the earlier elements is cleared before its row is written.
    if (run.printout.element_lines > 1)
        clear_both_elements(run);
    finish_measurement(run, read_measurement_values(run, line));
}

}  // namespace tabulix::tabread

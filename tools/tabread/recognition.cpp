/*
 * Sorts text lines into kinds, mostly by what stands in fixed columns. classify_tabread_line
 * drives the rest: with quartis 0 it tries the element and range shapes, with quartis 1 it first
 * splits the line at its semicolons, and after that it tests for a measurement line, in Quartis
 * mode if need be on a repaired copy. The split fields, the scratch copy and the measurement run
 * live in the caller's recognition_state, so lines have to be passed in file order for the run to
 * be right. The shape tests themselves keep no state.
 */
#include "tabread/recognition.h"

#include "protocol/classify.h"
#include "protocol/text.h"

namespace tabulix::tabread {

namespace {

constexpr char sharp_s = '\xDF';
constexpr char degree_sign = '\xB0';

// Case matters: a capital R or D gets no blanks.
bool is_shifted_character(char c) { return c == sharp_s || c == 'r' || c == 'd'; }

// How many characters the Quartis correction puts blanks before.
std::size_t shifted_characters(std::string_view line)
{
    std::size_t count = 0;
    for (char c : line)
        count += is_shifted_character(c) ? 1 : 0;
    return count;
}

// Whether the corrected copy of the line would begin like a measurement
// line: columns 1-4 blanks, digits, points or minus signs, column 5 a blank.
// Only such a copy is worth making.
bool corrected_prefix_fits(std::string_view line)
{
    // Eight bytes are enough: a pass starts with n at most 4 and adds at most four characters.
    char prefix[8];
    std::size_t n = 0;
    for (std::size_t i = 0; i < line.size() && n < 5; ++i) {
        if (is_shifted_character(line[i]))
            for (int k = 0; k < 3; ++k)
                prefix[n++] = ' ';
        prefix[n++] = line[i];
    }
    // n is tested first because a short line leaves part of prefix unset. A line starting "1 d"
    // gives 1 and four blanks, which fits; "1r" puts the r in column 5 and does not.
    return n >= 5 && is_number_char(prefix[0]) && is_number_char(prefix[1]) && is_number_char(prefix[2]) &&
           is_number_char(prefix[3]) && prefix[4] == ' ';
}

int count_columns(std::string_view line, int from, int to, bool (*test)(char))
{
    int count = 0;
    for (int column = from; column <= to; ++column)
        count += test(char_at(line, column));
    return count;
}

}  // namespace

int classify_tabread_line(std::string& line, const tabread_settings& settings, recognition_state& state)
{
    int kind = kind_other;
    if (settings.quartis == 0) {
        if (is_element_line(line))
            kind = kind_element;
        else if (is_tabread_range_line(line))
            kind = kind_range;
    }
    if (settings.quartis == 1) {
        // The split overwrites fields in the table even if the line then turns out to have too few
        // of them. With the default minimum of 10 a data row needs at least 11 fields. The return
        // below leaves measurement_run as it was.
        const int fields = split_quartis_row(line, settings.csv_del_apostroph == 1, state);
        if (fields > settings.min_semikolons) {
            line.clear();
            return kind_quartis_row;
        }
    }
    // Tested after the other shapes, so a measurement line wins over an element or range match.
    if (is_tabread_measurement_line(line))
        kind = kind_measurement;
    if (settings.quartis == 1 && settings.quartis_correct == 1 && kind == kind_other) {
        // A copy without shifted characters is the line itself, and a copy of
        // 256 characters or more is dropped: neither needs to be made.
        const std::size_t shifted = shifted_characters(line);
        // Each shifted character adds three blanks: 70 characters with two of them give 76 and are
        // tried, with only one they give 73 and are not.
        if (shifted > 0 && line.size() + 3 * shifted < 256 && line.size() + 3 * shifted >= 75 &&
            corrected_prefix_fits(line)) {
            correct_quartis_line(state.corrected, line);
            if (is_tabread_measurement_line(state.corrected)) {
                // The swap saves a copy; the scratch string keeps the old text until the next
                // correction clears it.
                line.swap(state.corrected);
                kind = kind_measurement;
            }
        }
    }
    if (kind == kind_measurement)
        ++state.measurement_run;
    else
        state.measurement_run = 0;
    return kind;
}

bool is_tabread_measurement_line(std::string_view line)
{
    return is_measurement_line(line) || is_tabread_angle_line(line);
}

bool is_tabread_range_line(std::string_view line)
{
    const int r = is_index_field(column_view(line, 39, 46)) ? 1 : 0;
    // A full score is 5 blanks, 4 text characters and 1 for the index field, so a single miss
    // keeps s below 10.
    const int s = count_columns(line, 1, 5, is_blank_char) + count_columns(line, 6, 9, is_text_char) + r;
    // The tail from column 48 up to the line end, blanks left out.
    bool tail_empty = true;
    // The end column is size minus 1 because the line end counts in the size. A tab in the tail
    // counts as content.
    for (char c : column_view(line, 48, static_cast<int>(line.size()) - 1)) {
        if (c != ' ') {
            tail_empty = false;
            break;
        }
    }
    // With r at 0 the score is at most 9, so such a line is rejected here whatever its tail holds.
    if (tail_empty || r == 0)
        return s == 10;
    return s + (is_digit_or_minus(char_at(line, 60)) ? 1 : 0) == 11 &&
           is_number_field(line, 67, 75, value_point_columns);
}

bool is_index_field(std::string_view text)
{
    // Searching from the end makes "A_3_12" count as 12; "A_0" passes the token test but fails the
    // value test.
    const std::size_t underscore = text.rfind('_');
    const std::string_view part = underscore == std::string_view::npos ? text : text.substr(underscore + 1);
    return is_integer_token(part) && text_to_int(part) >= 1;
}

bool is_integer_token(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && is_blank_or_tab(text[start]))
        ++start;
    // Leaving here for blank text guarantees a token of at least one character, which front()
    // below needs.
    if (start == text.size())
        return false;
    std::size_t end = start;
    while (end < text.size() && !is_blank_or_tab(text[end]))
        ++end;
    std::string_view token = text.substr(start, end - start);
    // The digit loop skips the last character, so "5." has to be turned away here; "5x" passes.
    if (token.find('.') != std::string_view::npos)
        return false;
    if (token.front() == '-')
        token.remove_prefix(1);
    // A lone minus leaves an empty token, for which size() - 1 would wrap around; adding to i
    // avoids that.
    for (std::size_t i = 0; i + 1 < token.size(); ++i) {
        if (!is_digit_char(token[i]))
            return false;
    }
    return true;
}

bool is_tabread_angle_line(std::string_view line)
{
    return has_measurement_prefix(line) && is_angle_text(column_view(line, 12, 20)) &&
           is_angle_text(column_view(line, 67, 75));
}

bool is_angle_text(std::string_view text)
{
    const std::size_t degree = text.find(degree_sign);
    if (degree == std::string_view::npos)
        return false;
    // The search starts behind the degree sign. An apostrophe before it, or a second one after, is
    // left to the loop below, which rejects it as no number character.
    const std::size_t apostrophe = text.find('\'', degree + 1);
    if (apostrophe == std::string_view::npos)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != degree && i != apostrophe && !is_number_char(text[i]))
            return false;
    }
    return true;
}

void correct_quartis_line(std::string& dest, std::string_view line)
{
    // The line must not be a view into dest, since this clears dest before the line is read.
    dest.clear();
    dest.reserve(line.size() + 3 * shifted_characters(line));
    for (char c : line) {
        if (is_shifted_character(c))
            dest.append(3, ' ');
        dest.push_back(c);
    }
}

int split_quartis_row(std::string_view line, bool remove_quotes, recognition_state& state)
{
    state.any_split = true;
    // Declared outside the branch because rest may view it until the function returns.
    std::string without_quotes;
    std::string_view rest = line;
    if (remove_quotes && line.find('"') != std::string_view::npos) {
        for (char c : line) {
            if (c != '"')
                without_quotes.push_back(c);
        }
        rest = without_quotes;
    }
    int stored = 0;
    while (stored < quartis_keys) {
        const std::size_t semicolon = rest.find(';');
        // A semicolon in the last place ends the split like a missing one. "A;B;C" stores A and B
        // in positions 1 and 2 and returns 3.
        if (semicolon == std::string_view::npos || semicolon + 1 == rest.size())
            return stored + 1;
        ++stored;
        state.fields[static_cast<std::size_t>(stored)].assign(rest.substr(0, semicolon));
        rest.remove_prefix(semicolon + 1);
    }
    return quartis_keys;
}

const std::string& quartis_field_text(const recognition_state& state, int position)
{
    // Positions can come from the settings file and so be any number; those out of range share the
    // entry that the split never writes.
    if (position < 1 || position > quartis_keys)
        return state.fields[0];
    return state.fields[static_cast<std::size_t>(position)];
}

}  // namespace tabulix::tabread

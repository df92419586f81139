/*
 * Turns an "A1" reference into a row and a column, both counted from 1, in a single pass from left
 * to right.
 */
#include "xlhost/cell_reference.h"

namespace tabulix::xlhost {

namespace {

constexpr int last_column = 16384;
constexpr int last_row = 1048576;

}  // namespace

// Row and column are overwritten even when the result is false.
bool parse_cell_reference(std::string_view reference, int& row, int& column)
{
    row = 0;
    column = 0;
    std::size_t i = 0;
    if (i < reference.size() && reference[i] == '$')
        ++i;
    const std::size_t letters = i;
    while (i < reference.size() && i - letters < 3 &&
           ((reference[i] >= 'A' && reference[i] <= 'Z') || (reference[i] >= 'a' && reference[i] <= 'z'))) {
        const char c = reference[i] >= 'a' ? static_cast<char>(reference[i] - 'a' + 'A') : reference[i];
        // Base 26 with digits 1 to 26: "XFD" gives 24, then 630, then 16384, the last column
        // allowed.
        column = column * 26 + (c - 'A' + 1);
        ++i;
    }
    if (i == letters)
        return false;
    if (i < reference.size() && reference[i] == '$')
        ++i;
    const std::size_t digits = i;
    // Seven digits suffice for the last row and keep the value within an int; an eighth stays
    // unread and fails the final check.
    while (i < reference.size() && i - digits < 7 && reference[i] >= '0' && reference[i] <= '9') {
        row = row * 10 + (reference[i] - '0');
        ++i;
    }
    return i == reference.size() && i > digits && row >= 1 && row <= last_row && column <= last_column;
}

}  // namespace tabulix::xlhost

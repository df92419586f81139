// Lays out a protocol line by columns, so that a test shows which column
// holds what: layout({{1, "   1"}, {13, "  10.000"}, {68, "  10.012"}}) puts
// each text at its 1-based start column, fills blanks between and appends the
// line end. A later text overwrites an earlier one where they overlap.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tabulix::test {

struct cell {
    int column;  // 1-based column of the text's first character
    std::string_view text;
};

inline std::string layout(std::initializer_list<cell> cells, std::string_view line_end = "\n")
{
    std::string line;
    for (const cell& c : cells) {
        const std::size_t start = static_cast<std::size_t>(c.column - 1);
        if (line.size() < start + c.text.size())
            line.resize(start + c.text.size(), ' ');
        line.replace(start, c.text.size(), c.text);
    }
    line += line_end;
    return line;
}

}  // namespace tabulix::test

// For the stand-ins of the script host: the text of a VBScript string literal.
#pragma once

#include <cstddef>
#include <string>

namespace tabulix::test {

// The text of the first double-quoted literal of `line` from `from` on
// (doubled quotes undone); empty when there is none.
inline std::string literal_after(const std::string& line, std::size_t from)
{
    std::string text;
    std::size_t i = line.find('"', from);
    if (i == std::string::npos)
        return text;
    for (++i; i < line.size(); ++i) {
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"')
            ++i;
        else if (line[i] == '"')
            break;
        text += line[i];
    }
    return text;
}

}  // namespace tabulix::test

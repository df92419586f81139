// ASCII character helpers that the platform layer and the protocol library
// share: no platform code, header only.
#pragma once

#include <cstddef>
#include <string_view>

namespace tabulix::platform {

// ASCII letters A-Z as a-z; every other byte is kept.
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The same text when ASCII letters are compared without their case.
inline bool ascii_equal_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

}  // namespace tabulix::platform

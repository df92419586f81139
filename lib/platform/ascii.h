// ASCII character helpers that the platform layer and the protocol library
// share: no platform code, header only.
#pragma once

namespace tabulix::platform {

// ASCII letters A-Z as a-z; every other byte is kept.
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace tabulix::platform

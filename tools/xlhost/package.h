// Zip packages read from and written to memory.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabulix::xlhost {

struct zip_entry {
    std::string name;
    std::string data;
};

// Name and content of an entry to write.
using entry_view = std::pair<std::string_view, std::string_view>;

// The entries of a zip archive held in bytes; false when it is not one, an
// entry cannot be read or the entries together exceed 1 GiB.
bool read_package(const std::string& bytes, std::vector<zip_entry>& entries);

// The entries as a zip archive in bytes (names ending in '/' as folders);
// false with a message when that fails.
bool write_package(const std::vector<entry_view>& entries, std::string& bytes, std::string& message);

}  // namespace tabulix::xlhost

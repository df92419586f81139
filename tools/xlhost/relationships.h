// Part names of a package and the relationships between its parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulix::xlhost {

// Part names compare without regard to ASCII case.
bool same_part_name(std::string_view a, std::string_view b);

// The folder of a part name, with its closing slash ("" at the top).
std::string folder_of(std::string_view part_name);

// Relationships of a part live in _rels/<name>.rels beside it.
std::string relationships_part(std::string_view part_name);

// The zip entry name a relationship target names, seen from a source folder.
std::string resolve_target(std::string_view source_folder, std::string_view target);

struct relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

// The relationships a .rels part lists; false when it is not one.
bool read_relationships(const std::string& data, std::vector<relationship>& out);

}  // namespace tabulix::xlhost

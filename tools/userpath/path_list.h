// A PATH text as a list of folders separated by semicolons: finding, adding
// and removing one folder without touching the other entries.
#pragma once

#include <string>
#include <string_view>

namespace tabulix::userpath {

// Whether the PATH entry names the folder: the same text apart from the case
// of ASCII letters, double quotes around the entry and separators at the end.
bool entry_names_folder(std::string_view entry, std::string_view folder);

// Appends the folder, after a semicolon unless the text is empty, when no
// entry names it yet. False, with the text unchanged, when one does.
bool add_folder(std::string& path, std::string_view folder);

// Removes the last entry that names the folder together with the semicolon
// before it (after it, when the entry stands first), so that a removal undoes
// add_folder exactly. False, with the text unchanged, when no entry names it.
bool remove_folder(std::string& path, std::string_view folder);

}  // namespace tabulix::userpath

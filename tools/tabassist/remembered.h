// The answers a wizard remembers for the next time, in the user's settings
// folder (tabassist.ini: "key value" lines, Windows-1252 text).
#pragma once

#include <map>
#include <string>

namespace tabulix::tabassist {

class remembered {
public:
    // Reads the file of the user's settings folder; nothing when it is missing.
    void load();
    // The value of a key; empty when there is none.
    std::string get(const std::string& key) const;
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    // Writes the file (its folder created). False when that fails; the
    // wizard goes on without.
    bool save() const;

private:
    std::map<std::string, std::string> values_;
};

// The file: user_settings_folder() + "tabassist.ini".
std::string remembered_file();

}  // namespace tabulix::tabassist

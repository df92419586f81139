/*
 * Keeps the wizards' answers between runs as a sorted map that is read from and written to one
 * text file. Loading takes in all keys and saving writes the whole map, so one wizard's answers
 * survive a run of the other, provided load comes before set and save.
 */
#include "tabassist/remembered.h"

#include <filesystem>

#include "platform/file_names.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/text.h"

namespace tabulix::tabassist {

std::string remembered_file()
{
    const std::string folder = platform::user_settings_folder();
    return folder.empty() ? std::string() : folder + file_names::wizard_settings;
}

void remembered::load()
{
    // Emptied first, so a missing file leaves no old values behind.
    values_.clear();
    const std::string path = remembered_file();
    platform::text_reader in;
    if (path.empty() || !platform::file_exists(path) || !in.open(path))
        return;
    std::string line;
    while (in.read_line(line, 4096)) {
        const std::string text(without_line_end(line, lone_line_end::removed));
        // Splits at the first blank: "multi_sheet Sheet 1" gives the value "Sheet 1". Values may
        // hold blanks, keys may not.
        const std::size_t blank = text.find(' ');
        if (blank != std::string::npos && blank > 0)
            values_[text.substr(0, blank)] = text.substr(blank + 1);
    }
}

std::string remembered::get(const std::string& key) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

bool remembered::save() const
{
    const std::string path = remembered_file();
    if (path.empty())
        return false;
    std::error_code error;
    // The error is not looked at: if the folder is missing after this, opening the file fails and
    // save returns false.
    std::filesystem::create_directories(platform::user_settings_folder(), error);
    platform::text_writer out;
    if (!out.open(path))
        return false;
    for (const auto& [key, value] : values_)
        out.write(key + " " + value + "\n");
    return out.commit();
}

}  // namespace tabulix::tabassist

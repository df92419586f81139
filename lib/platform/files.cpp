// The parts of the files' concern that need no system call of their own.
#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tabulix::platform {

std::optional<std::vector<std::string>> files_of_folder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(folder.empty() ? "." : folder), error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : it) {
        std::error_code kind_error;
        if (entry.is_directory(kind_error))
            continue;
        names.push_back(narrow_path(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tabulix::platform

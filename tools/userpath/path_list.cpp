/*
 * Edits a semicolon-separated text in place. Adding and removing walk the entries the same way and
 * leave the comparison to entry_names_folder; adding stops at the first match, while removing
 * walks on to the end to find the last.
 */
#include "userpath/path_list.h"

#include "platform/ascii.h"

namespace tabulix::userpath {

namespace {

// The entry without double quotes around it and separators at its end.
std::string_view bare(std::string_view entry)
{
    // Quotes come off first, so that a separator just inside them is then at the end; the length
    // test keeps a lone quote from counting as a pair.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"')
        entry = entry.substr(1, entry.size() - 2);
    while (!entry.empty() && (entry.back() == '\\' || entry.back() == '/'))
        entry.remove_suffix(1);
    return entry;
}

}  // namespace

bool entry_names_folder(std::string_view entry, std::string_view folder)
{
    const std::string_view name = bare(folder);
    // A folder with nothing left, such as "\", must match nothing, or it would equal the empty
    // entry in "a;;b".
    return !name.empty() && platform::ascii_equal_ignoring_case(bare(entry), name);
}

bool add_folder(std::string& path, std::string_view folder)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(';', start);
        if (entry_names_folder(std::string_view(path).substr(start, end - start), folder))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (!path.empty())
        path += ';';
    path += folder;
    return true;
}

bool remove_folder(std::string& path, std::string_view folder)
{
    std::size_t found_start = std::string::npos, found_end = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(';', start);
        const std::size_t stop = end == std::string::npos ? path.size() : end;
        if (entry_names_folder(std::string_view(path).substr(start, stop - start), folder)) {
            found_start = start;
            found_end = stop;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (found_start == std::string::npos)
        return false;
    // Removing b from "a;b;c" erases 2 characters from position 1 and leaves "a;c".
    if (found_start > 0)
        path.erase(found_start - 1, found_end - found_start + 1);
    else
        path.erase(0, found_end < path.size() ? found_end + 1 : found_end);
    return true;
}

}  // namespace tabulix::userpath

// userpath add|remove FOLDER: puts FOLDER at the end of the current user's
// PATH (the value Path of HKEY_CURRENT_USER\Environment), or takes it out
// again from wherever it stands, leaving every other entry as it was. The
// installer runs it: a PATH may be far longer than the installer's own
// strings. Exit code 0 when PATH changed, 3 when there was nothing to change
// (the folder was there already / was not there), 1 when PATH could not be
// written, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/system.h"
#include "userpath/path_list.h"

namespace {

using namespace tabulix;

constexpr const char* environment_key = "Environment";
constexpr const char* path_value = "Path";

}  // namespace

int main(int argc, char** argv)
{
    platform::set_arguments(argc, argv);
    const std::vector<std::string> arguments = platform::utf8_argument_vector();
    const bool add = arguments.size() == 3 && arguments[1] == "add";
    const bool remove = arguments.size() == 3 && arguments[1] == "remove";
    if ((!add && !remove) || arguments[2].empty()) {
        std::fputs("usage: userpath add|remove FOLDER\n", stderr);
        return 2;
    }
    std::string path;
    bool expandable = false;
    if (!platform::registry_read_unicode(platform::registry_root::current_user, environment_key, path_value, path,
                                         expandable))
        expandable = true;  // a new PATH of the user's may name other variables, as Windows' own does
    const bool changed = add ? userpath::add_folder(path, arguments[2]) : userpath::remove_folder(path, arguments[2]);
    if (!changed)
        return 3;
    // A PATH that held only this folder goes away with it.
    const bool written = path.empty() ? platform::registry_delete_value(platform::registry_root::current_user,
                                                                        environment_key, path_value)
                                      : platform::registry_write_unicode(platform::registry_root::current_user,
                                                                         environment_key, path_value, path, expandable);
    if (!written) {
        std::fputs("userpath: cannot write the PATH of the current user\n", stderr);
        return 1;
    }
    return 0;
}

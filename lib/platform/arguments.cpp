// The argument vector as main received it, kept for the functions that read
// the command line later; the same on every system.
#include <string>
#include <vector>

#include "platform/system.h"

namespace tabulix::platform {

namespace {
std::vector<std::string>& stored_arguments()
{
    static std::vector<std::string> args;
    return args;
}
}  // namespace

void set_arguments(int argc, char** argv)
{
    auto& args = stored_arguments();
    args.clear();
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& argument_vector() { return stored_arguments(); }

}  // namespace tabulix::platform

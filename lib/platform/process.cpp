#include "platform/process.h"

#include <cstdlib>

namespace tabulix::platform {

// The runtime's copy of the environment serves both systems: on Windows
// set_environment keeps it in step with the system's copy.
std::string environment(const std::string& name)
{
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

}  // namespace tabulix::platform

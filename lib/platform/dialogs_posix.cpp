// POSIX implementation of the dialogs: messages go to standard error.
#include "platform/dialogs.h"

#include <cstdio>

namespace tabulix::platform {

void message_box(const std::string& text, const std::string& caption) {
    if (caption.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace tabulix::platform

// Windows implementation of the dialogs.
#include "platform/dialogs.h"

#include <windows.h>

#include <cstdio>

#include "platform/system.h"

namespace tabulix::platform {

void message_box(const std::string& text, const std::string& caption)
{
    // Tests and unattended runs cannot click a message box away.
    if (environment("TABULIX_MESSAGE_BOX") == "stderr") {
        if (caption.empty())
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

}  // namespace tabulix::platform

// POSIX implementation of the dialogs: messages go to standard error.
#include "platform/dialogs.h"

#include <cstdio>

#include "platform/local_text.h"

namespace tabulix::platform {

// The messages are the suite's own texts: in the terminal's character set.
void message_box(const std::string& text, const std::string& caption)
{
    put_own_text(stderr, caption.empty() ? text + "\n" : caption + ": " + text + "\n");
}

}  // namespace tabulix::platform

// Dialogs the programs show to the user.
#pragma once

#include <string>

namespace tabulix::platform {

// Shows a message with an OK button and waits until it is closed. Where there
// is no window system (and on Windows when the environment variable
// TABULIX_MESSAGE_BOX is "stderr"), the message is one line on standard error
// instead: the caption, ": ", the text; the text alone when there is no caption.
void message_box(const std::string& text, const std::string& caption);

}  // namespace tabulix::platform

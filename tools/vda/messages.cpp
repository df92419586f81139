/*
 * Puts a usage text into a message box captioned with the program's name.
 */
#include "platform/dialogs.h"
#include "vda/programs.h"

namespace tabulix::vda {

void show_usage(std::string_view program, std::string_view usage)
{
    platform::message_box(std::string(usage), std::string(program) + " message");
}

}  // namespace tabulix::vda

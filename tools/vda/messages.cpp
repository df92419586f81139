#include <cstdio>

#include "platform/dialogs.h"
#include "vda/programs.h"

namespace tabulix {

void show_usage(std::string_view program, std::string_view usage) {
    platform::message_box(std::string(usage), std::string(program) + " message");
}

int report_failure(std::string_view program, std::string_view what, const std::string& file) {
    std::fprintf(stderr, "%.*s: cannot %.*s \"%s\"\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(what.size()), what.data(), file.c_str());
    return 1;
}

}  // namespace tabulix

#include "frontend/frontend.h"

#include <cstdio>
#include <string>

#include "platform/local_text.h"
#include "platform/system.h"
#include "protocol/tokens.h"

namespace tabulix::frontend {

namespace {

enum class request { none, help, version };

// Arguments are read as the program itself reads them: the tokens of the
// command line on Windows, the argument vector elsewhere.
request lone_request() {
    std::string argument;
    if (command_line_argument(2, argument) != 1) return request::none;
    command_line_argument(1, argument);
    if (argument == "-h" || argument == "--help" || (platform::is_windows && argument == "/?"))
        return request::help;
    if (argument == "--version") return request::version;
    return request::none;
}

// Usage texts are the suite's own texts: in the terminal's character set.
void put(std::string_view text) { platform::put_own_text(stdout, text); }

}  // namespace

std::string_view suite_version() { return TABULIX_VERSION; }


bool answer_help(std::string_view program, std::string_view usage) {
    switch (lone_request()) {
    case request::none:
        return false;
    case request::help:
        put(usage);
        if (!usage.empty() && usage.back() != '\n') put("\n");
        break;
    case request::version:
        put(program);
        put(" (tabulix) ");
        put(suite_version());
        put("\n");
        break;
    }
    std::fflush(stdout);
    return true;
}

}  // namespace tabulix::frontend

// The one form in which a library gives back a failure: what failed, the file
// it concerns and the system's reason where there is one. The library returns
// it; the program's main prints it (frontend::fail) and ends with exit code 1.
#pragma once

#include <optional>
#include <string>

#include "platform/textfile.h"

namespace tabulix::platform {

struct failure {
    std::string what;    // "cannot read the protocol"
    std::string file;    // the file it names; empty when it names none
    std::string reason;  // the system's reason ("No space left on device"); empty when none
};

// A failure on `file`, with the system's reason for the last failed file
// operation (take_file_error_reason), which it takes.
inline failure file_failure(std::string what, std::string file)
{
    return {.what = std::move(what), .file = std::move(file), .reason = take_file_error_reason()};
}

// What a step that can fail gives back: nothing when it went well.
using outcome = std::optional<failure>;

}  // namespace tabulix::platform

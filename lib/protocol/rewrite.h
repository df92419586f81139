// Rewriting a text file line by line through a temporary file, so that an
// interrupted or failed run never leaves the target half-written.
#pragma once

#include <functional>
#include <string>

#include "platform/failure.h"
#include "platform/textfile.h"

namespace tabulix {

// Reads every piece of `input` (the open file input_path; at most piece_length characters, line end kept),
// lets `change` alter it, and writes it as text into a temporary file beside
// target_path under a name unique to the run. Then closes both files and puts
// the temporary file in the place of target_path with a rename; the target keeps
// its permissions. Runs that may rewrite one file at once hold a
// platform::rewrite_lock on it from before they open the input. On any failure the temporary file
// is removed, the target stays as it was, and the failure ("cannot read" or
// "cannot write" and the file) is given back.
platform::outcome rewrite_text_file(platform::text_reader& input, const std::string& input_path,
                                    std::size_t piece_length, const std::string& target_path,
                                    const std::function<void(std::string&)>& change);

}  // namespace tabulix

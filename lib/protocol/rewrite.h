// Rewriting a text file line by line through a temporary file, so that an
// interrupted or failed run never leaves the target half-written.
#pragma once

#include <functional>
#include <string>

#include "platform/textfile.h"

namespace tabulix {

// Reads every piece of `input` (the open file input_path; at most piece_length characters, line end kept),
// lets `change` alter it, and writes it as text into temp_path (created anew).
// Then closes both files and puts temp_path in the place of target_path with a
// rename; the target keeps its permissions. On any failure the temporary file
// is removed, the target stays as it was, `message` says what failed (naming the
// file) and the result is false.
bool rewrite_text_file(platform::text_reader& input, const std::string& input_path, std::size_t piece_length,
                       const std::string& temp_path, const std::string& target_path, const std::function<void(std::string&)>& change,
                       std::string& message);

}  // namespace tabulix

/*
 * Streams the input piece by piece through the caller's change into a writer; only the commit at
 * the end puts the result in the target's place.
 */
#include "protocol/rewrite.h"

namespace tabulix {

platform::outcome rewrite_text_file(platform::text_reader& input, const std::string& input_path,
                                    std::size_t piece_length, const std::string& target_path,
                                    const std::function<void(std::string&)>& change)
{
    platform::text_writer output;
    if (!output.open(target_path, platform::write_mode::rewrite))
        return platform::file_failure("cannot write", target_path);
    std::string piece;
    while (input.read_line(piece, piece_length)) {
        change(piece);
        output.write(piece);
    }
    // The loop ends on a read error as well as at the end of the input, so the two are told apart
    // here.
    const bool read_failed = input.failed();
    // The input may be the target itself: it must be closed before the rename.
    input.close();
    if (read_failed) {
        output.discard();
        return platform::file_failure("cannot read", input_path);
    }
    if (!output.commit())
        return platform::file_failure("cannot write", target_path);
    return {};
}

}  // namespace tabulix

#include "protocol/rewrite.h"

#include "platform/system.h"

namespace tabulix {

bool rewrite_text_file(platform::text_reader& input, const std::string& input_path, std::size_t piece_length,
                       const std::string& temp_path, const std::string& target_path, const std::function<void(std::string&)>& change,
                       std::string& message)
{
    platform::text_writer output;
    if (!output.open(temp_path, platform::write_mode::direct)) {
        message = "cannot create " + temp_path;
        return false;
    }
    std::string piece;
    while (input.read_line(piece, piece_length)) {
        change(piece);
        output.write(piece);
    }
    const bool read_failed = input.failed();
    // The input may be the target itself: it must be closed before the rename.
    input.close();
    if (read_failed) {
        output.discard();
        message = "cannot read " + input_path;
        return false;
    }
    if (!output.commit()) {
        platform::remove_file(temp_path);
        message = "cannot write " + temp_path;
        return false;
    }
    if (platform::file_exists(target_path))
        platform::copy_permissions(target_path, temp_path);
    if (!platform::replace_file(temp_path, target_path)) {
        platform::remove_file(temp_path);
        message = "cannot replace " + target_path;
        return false;
    }
    return true;
}

}  // namespace tabulix

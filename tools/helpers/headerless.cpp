// headerless folder: switches off the header row in the statistics program's
// settings folder + file_names::tallybook_settings: every "row_header" line becomes
// "row_header\t0". The file is read from the folder, the current folder or the
// program's folder and always written to the folder, through a temporary file.
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "frontend/frontend.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/rewrite.h"
#include "protocol/settings.h"

// The answer to --help.
const std::string help_text = std::string(
                                  "Usage: headerless FOLDER\n"
                                  "Writes FOLDER+") +
                              tabulix::file_names::tallybook_settings +
                              " with every row_header line set to 0; the\n"
                              "settings are read from FOLDER, the current folder or the program's folder.\n"
                              "FOLDER ends with the path separator. More: man headerless\n";

int main(int argc, char** argv)
{
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    frontend::set_program_name("headerless");
    if (frontend::answer_help(help_text))
        return 0;
    const std::vector<std::string> arguments = frontend::arguments();
    if (arguments.size() != 1)
        return 0;
    const std::string& folder = arguments[0];
    // A second run on the same folder waits for the first and reads its result.
    platform::rewrite_lock lock;
    lock.acquire(folder + file_names::tallybook_settings);
    platform::text_reader input;
    input.set_utf8_lines(false);  // the file keeps its bytes
    const std::string input_path = open_settings_file(input, folder, file_names::tallybook_settings);
    if (input_path.empty())
        return 0;
    const auto switch_off = [](std::string& line) {
        std::string key, number, text;
        split_settings_line(key, number, text, line);
        if (key == "row_header")
            line = "row_header\t0\n";
    };
    return frontend::exit_code(
        rewrite_text_file(input, input_path, settings_piece_length, folder + file_names::tallybook_settings, switch_off));
}

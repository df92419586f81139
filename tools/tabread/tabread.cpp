// tabread input-folder input-file-name [header-line-count [all-rows-switch [settings-file]]]
//
// Converts a protocol printout, Quartis printout or Quartis semicolon export
// into the HTML table "tabread.htm" in the input folder and prints the
// protocol number.
#include <cstdio>

#include "conversion.h"
#include "frontend/frontend.h"
#include "platform/system.h"
#include "protocol/tokens.h"

// The answer to --help.
constexpr const char* help_text =
    "Usage: tabread FOLDER FILE [HEADERLINES [ALLROWS [SETTINGS]]]\n"
    "Converts a protocol printout, Quartis printout or Quartis semicolon export\n"
    "FOLDER+FILE into the HTML table FOLDER+tabread.htm and prints the protocol\n"
    "or job number. SETTINGS (default tabulix.ini in FOLDER, the current folder\n"
    "or the program's folder) chooses the columns.\n"
    "FOLDER ends with the path separator. More: man tabread\n";

int main(int argc, char** argv)
{
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    if (frontend::answer_help("tabread", help_text)) return 0;
    tabread::tabread_arguments arguments;
    command_line_argument(1, arguments.input_folder);
    command_line_argument(2, arguments.input_file);
    command_line_argument(3, arguments.header_lines);
    command_line_argument(4, arguments.all_rows);
    command_line_argument(5, arguments.settings_file);

    const tabread::tabread_result result = tabread::convert_protocol(arguments);
    if (!result.number.empty())
        std::printf("%s\n", result.number.c_str());
    if (!result.error.empty())
        std::fprintf(stderr, "%s\n", result.error.c_str());
    return result.exit_code;
}

// tabread input-folder input-file-name [header-line-count [all-rows-switch [settings-file]]]
//
// Converts a protocol printout, Quartis printout or Quartis semicolon export
// into the HTML table "tabread.htm" in the input folder and prints the
// protocol number.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tabread/conversion.h"
#include "frontend/frontend.h"
#include "platform/system.h"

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
    frontend::set_program_name("tabread");
    if (frontend::answer_help(help_text))
        return 0;
    // Each argument in its place; one not given stays empty.
    std::vector<std::string> given = frontend::arguments();
    given.resize(std::max<std::size_t>(given.size(), 5));
    tabread::tabread_arguments arguments;
    arguments.input_folder = given[0];
    arguments.input_file = given[1];
    arguments.header_lines = given[2];
    arguments.all_rows = given[3];
    arguments.settings_file = given[4];

    const tabread::tabread_result result = tabread::convert_protocol(arguments);
    if (!result.number.empty())
        std::printf("%s\n", result.number.c_str());
    else if (!result.failure && !arguments.input_file.empty())
        frontend::report_missing_number(arguments.input_folder + arguments.input_file);
    return frontend::exit_code(result.failure);
}

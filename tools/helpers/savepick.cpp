// savepick FOLDER EXTENSION [ascii]
//
// Asks the user for the name of a file to save, of one file type, starting in a
// folder, and prints the chosen path on standard output (converted to the OEM
// code page of the console when the third argument is "ascii"). Exit code 1 when
// a file was chosen, 0 otherwise.
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/save_dialog.h"
#include "platform/system.h"
#include "protocol/codepage.h"

namespace {

using namespace tabulix;

// The file-type list: "All files,*.*,PATTERN,PATTERN" with every comma turned
// into a string end and one more string end at the close.
std::string file_type_list(const std::string& pattern)
{
    std::string list = "All files,*.*," + pattern + "," + pattern;
    for (char& c : list)
        if (c == ',')
            c = '\0';
    list.append(2, '\0');
    return list;
}

int pick(const std::string& folder, const std::string& extension, bool oem_output)
{
    const std::string pattern = "*." + extension;
    platform::save_dialog_request request;
    request.title = "Select " + pattern;
    request.filter = file_type_list(pattern);
    request.filter_index = 2;
    request.initial_name = pattern;
    request.initial_folder = folder;
    request.default_extension = extension;
    std::string chosen;
    if (!platform::show_save_dialog(request, chosen))
        return 0;
    if (oem_output && platform::console_is_oem)
        ansi_to_oem(chosen, chosen);
    std::fputs(chosen.c_str(), stdout);
    return 1;
}

}  // namespace

// The usage text, for a wrong argument count and for --help.
constexpr const char* usage_text = "Usage: savepick Pathname Filter (without *., e.g.:\n\t\tsavepick c:\\bin txt";

int main(int argc, char** argv)
{
    platform::set_arguments(argc, argv);
    frontend::set_program_name("savepick");
    if (frontend::answer_help(usage_text))
        return 0;
    const std::vector<std::string> arguments = frontend::arguments();
    if (arguments.size() < 2) {
        frontend::print_usage(usage_text);
        return 0;
    }
    return pick(arguments[0], arguments[1], arguments.size() > 2 && arguments[2] == "ascii");
}

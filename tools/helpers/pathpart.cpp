// pathpart path number: prints one part of a path for a batch file, in the
// console's code page: 1 the folder, 2 the file name, 3 the file name without
// its extension, 4 the extension, 0 folder, separator and file name.
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "protocol/codepage.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace {

using namespace tabulix;

// The usage text, for a wrong argument count and for --help.
constexpr const char* usage_text =
    "Usage: pathpart.exe [string] [number]\n\n"
    "string e.g. C:\\bin\\nummer.txt \n\n"
    "number:\n"
    "1 : C:\\bin \n"
    "2 : nummer.txt \n"
    "3 : nummer \n \n"
    "4 : .txt \n \n";

std::string path_part(const std::string& path, int number)
{
    const std::string folder = path_folder(path);
    const std::string file_name = path_file_name(path);
    switch (number) {
    case 0: return folder + platform::path_separator + file_name;
    case 1: return folder;
    case 2: return file_name;
    case 3: return path_stem(file_name);
    case 4: return path_extension(file_name);
    default: return {};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    platform::set_arguments(argc, argv);
    frontend::set_program_name("pathpart");
    if (frontend::answer_help(usage_text))
        return 0;
    const std::vector<std::string> arguments = frontend::arguments();
    if (arguments.size() != 2) {
        frontend::print_usage(usage_text);
        return 0;
    }
    std::string part = path_part(arguments[0], text_to_int(arguments[1]));
    if (platform::console_is_oem)
        ansi_to_oem(part, part);
    std::fputs(part.c_str(), stdout);
    std::fputs("\n", stdout);
    return 0;
}

// pathpart path number: prints one part of a path for a batch file, in the
// console's code page: 1 the folder, 2 the file name, 3 the file name without
// its extension, 4 the extension, 0 folder, separator and file name.
#include <cstdio>
#include <string>

#include "platform/system.h"
#include "protocol/codepage.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace {

using namespace tabulix;

void print_usage()
{
    std::fputs("Usage: pathpart.exe [string] [number]\n\n", stdout);
    std::fputs("string e.g. C:\\bin\\nummer.txt \n\n", stdout);
    std::fputs("number:\n", stdout);
    std::fputs("1 : C:\\bin \n", stdout);
    std::fputs("2 : nummer.txt \n", stdout);
    std::fputs("3 : nummer \n \n", stdout);
    std::fputs("4 : .txt \n \n", stdout);
}

std::string path_part(const std::string& path, int number)
{
    std::string folder, file_name, part;
    path_folder(folder, path);
    path_file_name(file_name, path);
    switch (number) {
    case 0:
        return folder + platform::path_separator + file_name;
    case 1:
        return folder;
    case 2:
        return file_name;
    case 3:
        path_stem(part, file_name);
        return part;
    case 4:
        path_extension(part, file_name);
        return part;
    default:
        return {};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    platform::set_arguments(argc, argv);
    std::string path, number;
    if (command_line_argument(3, number) != 2) {  // exactly two arguments
        print_usage();
        return 0;
    }
    command_line_argument(1, path);
    command_line_argument(2, number);
    std::string part = path_part(path, text_to_int(number));
    if (platform::console_is_oem)
        ansi_to_oem(part, part);
    std::fputs(part.c_str(), stdout);
    std::fputs("\n", stdout);
    return 0;
}

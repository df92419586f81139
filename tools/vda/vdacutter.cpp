// vdacutter: writes every element of a VDA-FS file into a VDA-FS file of its own.
#include <string>

#include "platform/system.h"
#include "protocol/tokens.h"
#include "vda/programs.h"

int main(int argc, char** argv) {
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    std::string input, folder;
    if (command_line_argument(2, folder) < 2) {
        show_usage("vdacutter", "Usage: vdacutter.exe inputfile.vda outputpath]");
        return 0;
    }
    command_line_argument(1, input);
    return cut_into_elements("vdacutter", input, folder);
}

// vdacutter: writes every element of a VDA-FS file into a VDA-FS file of its own.
#include <string>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "protocol/tokens.h"
#include "vda/programs.h"

// The usage text, for a wrong argument count and for --help.
constexpr const char* usage_text = "Usage: vdacutter.exe inputfile.vda outputpath]";

int main(int argc, char** argv) {
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    if (frontend::answer_help("vdacutter", usage_text)) return 0;
    std::string input, folder;
    if (command_line_argument(2, folder) < 2) {
        show_usage("vdacutter", usage_text);
        return 0;
    }
    command_line_argument(1, input);
    return cut_into_elements("vdacutter", input, folder);
}

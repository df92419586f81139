// vdagroup: turns the MDI and PSET elements of a VDA-FS file into point sets.
#include <string>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "protocol/tokens.h"
#include "vda/programs.h"

// The usage text, for a wrong argument count and for --help.
constexpr const char* usage_text = "Usage: vdagroup.exe inputfile.vda outputfile.vda [outputfile.htm]";

int main(int argc, char** argv) {
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    if (frontend::answer_help("vdagroup", usage_text)) return 0;
    std::string input, output, table;
    if (command_line_argument(2, output) < 2) {
        show_usage("vdagroup", usage_text);
        return 0;
    }
    command_line_argument(1, input);
    command_line_argument(3, table);
    return convert_point_file("vdagroup", input, output, table, point_output::point_sets);
}

// vdagroup: turns the MDI and PSET elements of a VDA-FS file into point sets.
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "vda/programs.h"

// The usage text, for a wrong argument count and for --help.
constexpr const char* usage_text = "Usage: vdagroup.exe inputfile.vda outputfile.vda [outputfile.htm]";

int main(int argc, char** argv)
{
    using namespace tabulix;
    using namespace tabulix::vda;
    platform::set_arguments(argc, argv);
    frontend::set_program_name("vdagroup");
    if (frontend::answer_help(usage_text))
        return 0;
    const std::vector<std::string> arguments = frontend::arguments();
    if (arguments.size() < 2) {
        show_usage("vdagroup", usage_text);
        return 0;
    }
    const std::string table = arguments.size() > 2 ? arguments[2] : std::string();
    return frontend::exit_code(convert_point_file(arguments[0], arguments[1], table, point_output::point_sets),
                               frontend::file_form::quoted);
}

// vdacutter: writes every element of a VDA-FS file into a VDA-FS file of its own.
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "vda/programs.h"

// The usage text, for a wrong argument count and for --help.
constexpr const char* usage_text = "Usage: vdacutter.exe inputfile.vda outputpath]";

int main(int argc, char** argv)
{
    using namespace tabulix;
    using namespace tabulix::vda;
    platform::set_arguments(argc, argv);
    frontend::set_program_name("vdacutter");
    if (frontend::answer_help(usage_text))
        return 0;
    const std::vector<std::string> arguments = frontend::arguments();
    if (arguments.size() < 2) {
        show_usage("vdacutter", usage_text);
        return 0;
    }
    return frontend::exit_code(cut_into_elements(arguments[0], arguments[1]), frontend::file_form::quoted);
}

// tallybook [--workbook] [--values] [--alternate] [FOLDER]: statistics per
// characteristic over the protocols of a folder. Writes tallybook.csv and the
// report tallybook.htm there; as tallybook_xlsm (or with --workbook) also the
// workbook tallybook.xls, as tallybook_xlsm2 (or with --values) also
// tallybook_values.htm.
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "protocol/tokens.h"
#include "tally.h"

int main(int argc, char** argv)
{
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    if (frontend::answer_help("tallybook", tallybook::usage_text())) return 0;
    std::string program, token;
    command_line_argument(0, program);
    std::vector<std::string> arguments;
    const int count = command_line_argument(64, token);
    for (int n = 1; n <= count; ++n) {
        command_line_argument(n, token);
        arguments.push_back(token);
    }
    return tallybook::run(tallybook::read_options(program, arguments));
}

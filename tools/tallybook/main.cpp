// tallybook [--workbook] [--values] [--alternate] [FOLDER]: statistics per
// characteristic over the protocols of a folder. Writes tallybook.csv and the
// report tallybook.htm there; as tallybook_xlsm (or with --workbook) also the
// workbook tallybook.xls, as tallybook_xlsm2 (or with --values) also
// tallybook_values.htm.
#include "frontend/frontend.h"
#include "platform/system.h"
#include "tallybook/tally.h"

int main(int argc, char** argv)
{
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    frontend::set_program_name("tallybook");
    if (frontend::answer_help(tallybook::usage_text()))
        return 0;
    const tallybook::run_result result =
        tallybook::run(tallybook::read_options(frontend::program_token(), frontend::arguments()));
    for (const platform::failure& failed : result.failures)
        frontend::fail(failed);
    if (result.show_usage)
        frontend::print_usage(tallybook::usage_text(), stderr);
    return result.failures.empty() ? 0 : 1;
}

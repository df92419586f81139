// xlhost SCRIPT: runs a workbook script (export/workbook_script.h) and writes
// the workbook it saves. Any failure: one line on standard error, exit code 1;
// 2 when the failure is a sheet name the workbook does not have.
#include <cstdio>
#include <string>
#include <vector>

#include "export/workbook_script.h"
#include "frontend/frontend.h"
#include "platform/system.h"
#include "xlhost/host.h"
#include "xlhost/script.h"
#include "xlhost/workbook.h"

// xlhost --sheets WORKBOOK: the names of its sheets, one a line (UTF-8), for
// the wizards that let the user choose one.
int list_sheets(const std::string& path)
{
    tabulix::xlhost::workbook book;
    std::string error;
    if (!book.open(path, error))
        return tabulix::frontend::fail("xlhost", error);
    for (int i = 0; i < book.sheet_count(); ++i)
        std::printf("%s\n", book.sheet_name(i).c_str());
    return 0;
}

// The answer to --help.
constexpr const char* help_text =
    "Usage: xlhost SCRIPT\n"
    "       xlhost --sheets WORKBOOK\n"
    "Runs a workbook script written by tabxlsnew or tabxlsadd and writes the\n"
    "workbook it saves (Office Open XML); --sheets lists the sheets of a\n"
    "workbook. More: man xlhost\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("xlhost");
    if (tabulix::frontend::answer_help(help_text))
        return 0;
    const std::vector<std::string> arguments = tabulix::frontend::arguments();
    if (arguments.size() == 2 && arguments[0] == "--sheets")
        return list_sheets(arguments[1]);
    if (arguments.size() != 1) {
        tabulix::frontend::print_usage("usage: xlhost SCRIPT\n", stderr);
        return 1;
    }
    const std::string& path = arguments[0];
    std::vector<tabulix::xlhost::statement> script;
    std::string error;
    if (!tabulix::xlhost::read_script(path, script, error))
        return tabulix::frontend::fail(error);
    bool sheet_missing = false;
    if (!tabulix::xlhost::run_script(script, error, &sheet_missing)) {
        tabulix::frontend::fail(path + ": " + error);
        // The exporter that started the host names the sheet and its workbook.
        return sheet_missing ? tabulix::script_host_missing_sheet : 1;
    }
    return 0;
}

// sheetcompare: gathers the values of the cells named in sheetcompare.ini (or
// asked for) from every workbook of the current folder into sheetcompare.csv
// and sheetcompare.htm. A failure: one line on standard error, exit code 1.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "xlhost/compare.h"

constexpr const char* usage_text =
    "Usage: sheetcompare\n"
    "Gathers the cells named in sheetcompare.ini (\"cell Messwerte!D5 Durchmesser\",\n"
    "one per line; asked for when there is no such file) from every workbook\n"
    "(.xlsx, .xlsm, .xls) of the current folder into sheetcompare.csv and\n"
    "sheetcompare.htm. More: man sheetcompare\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("sheetcompare");
    if (tabulix::frontend::answer_help(usage_text))
        return 0;
    std::vector<tabulix::xlhost::gathered_workbook> books;
    std::string error;
    // The current folder, absolute: failure lines name whole paths.
    const std::string folder =
        tabulix::platform::narrow_path(std::filesystem::current_path()) + tabulix::platform::path_separator;
    if (!tabulix::xlhost::compare_workbooks(folder, books, error))
        return tabulix::frontend::fail(error);
    int read = 0;
    for (const auto& book : books) {
        if (book.skipped)
            std::printf("skipped %s: %s\n", book.name.c_str(), book.reason.c_str());
        else
            ++read;
    }
    std::printf("%d workbook%s read: %s, %s\n", read, read == 1 ? "" : "s", tabulix::xlhost::compare_table_file,
                tabulix::xlhost::compare_report_file);
    return 0;
}

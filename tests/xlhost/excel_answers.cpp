// Stands in for the script host with Excel when sheetcompare reads workbooks
// through it: reads the script and writes the answers Excel would give. A
// workbook whose file begins with "locked" cannot be opened; a cell of the
// sheet "Fehlt" has no sheet; a cell of the sheet "Text" holds the text
// "Ma\xDF"; every other cell the number ROW,COLUMN written with the local
// decimal comma (row 5, column 4: 5,4). It keeps the script as
// "captured.vbs" beside the answers.
#include <cstdio>
#include <string>

#include "platform/system.h"
#include "platform/textfile.h"
#include "support/script_literal.h"

using tabulix::test::literal_after;

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    if (argc != 2)
        return 2;
    tabulix::platform::text_reader script;
    script.set_utf8_lines(false);
    if (!script.open(argv[1]))
        return 3;
    std::string line, answers, book;
    bool open = false;
    std::FILE* out = nullptr;
    while (script.read_line(line, 4096)) {
        if (line.rfind("Answers = ", 0) == 0) {
            const std::string path = literal_after(line, 0);
            tabulix::platform::copy_file_binary(argv[1], path.substr(0, path.find_last_of("\\/") + 1) + "captured.vbs");
            out = std::fopen(path.c_str(), "wb");
            if (out == nullptr)
                return 4;
        } else if (out && line.rfind("If OpenBook(", 0) == 0) {
            std::string first;
            tabulix::platform::read_file_binary(literal_after(line, 0), first);
            open = first.rfind("locked", 0) != 0;
            std::fputs(open ? "W\r\n" : "SThe file is locked.\r\n", out);
        } else if (out && open && line.rfind("  ReadCell ", 0) == 0) {
            const std::string sheet = literal_after(line, 0);
            const std::size_t numbers = line.rfind('"') + 3;
            const std::string rest = line.substr(numbers);
            const std::string row = rest.substr(0, rest.find(','));
            const std::string column = rest.substr(rest.find(' ') + 1, rest.find_first_of("\r\n") - rest.find(' ') - 1);
            if (sheet == "Fehlt")
                std::fputs("M\r\n", out);
            else if (sheet == "Text")
                std::fputs("TMa\xDF\r\n", out);
            else
                std::fprintf(out, "N%s,%s\r\n", row.c_str(), column.c_str());
        }
    }
    return out && std::fclose(out) == 0 ? 0 : 5;
}

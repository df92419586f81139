// Stands in for the script host with Excel for the wizards on Windows: a
// script that writes a text file (CreateTextFile) gets the sheet names
// "Messwerte" and "Auswertung" written there; a script that saves a
// workbook (Outputfile="PATH" and SaveAs) gets "a workbook" saved there.
#include <cstdio>
#include <string>

#include "platform/system.h"
#include "platform/textfile.h"
#include "support/script_literal.h"

namespace {

bool write(const std::string& path, const char* bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    return out && std::fputs(bytes, out) >= 0 && std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    if (argc != 2)
        return 2;
    tabulix::platform::text_reader script;
    script.set_utf8_lines(false);
    if (!script.open(argv[1]))
        return 3;
    std::string line, answers, workbook;
    bool save_as = false;
    while (script.read_line(line, 4096)) {
        if (const auto at = line.find("CreateTextFile(\""); at != std::string::npos)
            answers = tabulix::test::literal_after(line, at);
        if (line.rfind("Outputfile=\"", 0) == 0)
            workbook = tabulix::test::literal_after(line, 0);
        save_as = save_as || line.find(".SaveAs(") != std::string::npos;
    }
    if (!answers.empty() && !write(answers, "Messwerte\r\nAuswertung\r\n"))
        return 4;
    if (save_as && !workbook.empty() && !write(workbook, "a workbook"))
        return 5;
    return 0;
}

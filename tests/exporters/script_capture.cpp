// Stands in for the script host in tests: keeps a copy of the script it is
// given as "captured.vbs" in the script's folder, and writes to both output
// streams, which the exporters must discard. Like a host that worked, it
// saves the workbook of a script that ends with SaveAs ("a workbook" as its
// bytes). SCRIPT_CAPTURE=fail makes it fail (exit code 4) after the capture;
// SCRIPT_CAPTURE=nothing makes it end well without saving anything;
// SCRIPT_CAPTURE=save makes it save without keeping the script.
#include <cstdio>
#include <string>

#include "platform/system.h"
#include "platform/textfile.h"

namespace {

// The path in the script's line Outputfile="PATH" (doubled quotes undone), and
// whether the script saves under it with SaveAs.
bool saved_workbook(const std::string& script, std::string& path)
{
    tabulix::platform::text_reader in;
    if (!in.open(script))
        return false;
    std::string line;
    bool save_as = false;
    while (in.read_line(line, 4096)) {
        if (line.compare(0, 12, "Outputfile=\"") == 0) {
            path.clear();
            for (std::size_t i = 12; i < line.size(); ++i) {
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"')
                    ++i;
                else if (line[i] == '"')
                    break;
                path += line[i];
            }
        }
        if (line.find(".SaveAs(") != std::string::npos)
            save_as = true;
    }
    return save_as && !path.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    std::puts("output of the script host");
    std::fputs("errors of the script host\n", stderr);
    if (argc != 2)
        return 2;
    const std::string script = argv[1];
    const auto slash = script.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : script.substr(0, slash + 1);
    const std::string mode = tabulix::platform::environment("SCRIPT_CAPTURE");
    if (mode != "save" && !tabulix::platform::copy_file_binary(script, folder + "captured.vbs"))
        return 3;
    if (mode == "fail")
        return 4;
    std::string workbook;
    if (mode != "nothing" && saved_workbook(script, workbook)) {
        std::FILE* out = std::fopen(workbook.c_str(), "wb");
        if (!out || std::fputs("a workbook", out) < 0 || std::fclose(out) != 0)
            return 5;
    }
    return 0;
}

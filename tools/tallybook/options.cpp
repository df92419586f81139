/*
 * Turns the name the program was called by and its arguments into one options value, and holds the
 * usage text. The name sets the starting switches, and the arguments can only switch more on. The
 * first argument not understood ends the reading, and run() in tally.cpp then reports it.
 */
#include "tallybook/options.h"

#include "platform/file_names.h"
#include "platform/system.h"
#include "protocol/text.h"
#include "protocol/tokens.h"

namespace tabulix::tallybook {

namespace {

// The program's name without folder and without ".exe".
std::string program_name(const std::string& program)
{
    std::string name = program;
    const auto slash = name.find_last_of(platform::path_separators);
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // Lowered before the comparisons, so ".EXE" and a name typed in capitals match too.
    name = ascii_lowered(name);
    // The length test keeps a bare ".exe" from becoming an empty name.
    if (name.size() > 4 && name.ends_with(".exe"))
        name.resize(name.size() - 4);
    return name;
}

}  // namespace

options read_options(const std::string& program, const std::vector<std::string>& arguments)
{
    options out;
    const std::string name = program_name(program);
    out.workbook = name == "tallybook_xlsm" || name == "tallybook_xlsm2";
    out.values = name == "tallybook_xlsm2";
    bool have_folder = false;
    for (const std::string& argument : arguments) {
        if (argument == "--workbook") {
            out.workbook = true;
        } else if (argument == "--values") {
            out.values = true;
        } else if (argument == "--alternate") {
            out.alternate = true;
        } else if (argument.empty() || argument[0] == '-' || have_folder) {
            // An empty argument, an unknown switch or a second folder ends up here.
            out.what = options::action::wrong;
            out.wrong = argument;
            return out;
        } else {
            out.folder = argument;
            have_folder = true;
        }
    }
    // Closed, the folder can be joined to a file name by plain concatenation. An empty folder
    // stays empty: a lone separator would mean the root, not the current folder.
    if (!out.folder.empty() && !platform::folder_text_is_closed(out.folder))
        out.folder += platform::path_separator;
    return out;
}

const char* usage_text()
{
    // Static, so that the returned pointer stays valid after the call.
    static const std::string text =
        std::string(
            "usage: tallybook [--workbook] [--values] [--alternate] [FOLDER]\n"
            "Statistics over the protocols of FOLDER (default: the current folder):\n"
            "tallybook.csv and tallybook.htm in FOLDER.\n"
            "  --workbook   also the workbook tallybook.xls (as tallybook_xlsm)\n"
            "  --values     also tallybook_values.htm, every value read (as tallybook_xlsm2)\n"
            "  --alternate  the alternate tolerances (Sondertoleranz) of ") +
        file_names::tallybook_settings + "\n  -h, --help   this text;  --version   the version\n";
    return text.c_str();
}

}  // namespace tabulix::tallybook

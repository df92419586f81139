// The script the Extended Wizard writes into its target folder: collect.sh
// (a shell script) or collect.bat (a batch file), the batch mode for whole
// folders of protocols.
#pragma once

#include <string>
#include <vector>

namespace tabulix::tabassist {

// The outputs the script can make of each protocol.
enum class collect_output { table, xml, workbook, aqdef, qif };

struct output_form {
    const char* choice;   // as the wizard offers it
    const char* program;  // the exporter
    const char* written;  // the file the exporter writes
    const char* ending;   // the ending of the output named after the protocol
};
const output_form& form_of(collect_output output);
inline constexpr collect_output all_outputs[] = {collect_output::table, collect_output::xml, collect_output::workbook,
                                                 collect_output::aqdef, collect_output::qif};

struct collect_job {
    std::vector<std::string> sources;  // folders, each with its separator
    std::string pattern;               // "*.txt"
    std::string target;                // folder with its separator
    collect_output output = collect_output::table;
    std::string template_workbook;  // the workbook output: the template and its sheet
    std::string sheet;
    int header_lines = 0;
    bool debug = false;            // also tabread's table of each protocol
    std::string tabread_settings;  // the settings file for tabread, in the target
    std::string program_folder;    // the suite's programs, with the separator
    bool shell = true;             // collect.sh (else collect.bat)
};

// A file pattern the script may carry: letters, digits, '.', '_', '-', '*'
// and '?' (anything else could change what the script does).
bool is_safe_pattern(const std::string& pattern);

// The script's text, lines ended by "\n".
std::string collect_script(const collect_job& job);

}  // namespace tabulix::tabassist

// The statistics program's command line:
//   tallybook [--workbook] [--values] [--alternate] [--dfq] [--qif] [FOLDER]
// Called as tallybook_xlsm it writes the workbook too, as tallybook_xlsm2
// also the page of all values.
#pragma once

#include <string>
#include <vector>

namespace tabulix::tallybook {

struct options {
    enum class action { run, wrong };
    action what = action::run;
    std::string folder;      // ends with the path separator; the current folder when none was given
    bool workbook = false;   // tallybook.xls through the script host
    bool values = false;     // tallybook_values.htm
    bool alternate = false;  // the alternate tolerances of tallybook.ini
    bool dfq = false;        // tallybook.dfq, the folder as an AQDEF file
    bool qif = false;        // tallybook.qif, the folder as a QIF 3.0 Results document
    std::string wrong;       // the argument not understood
};

// program: the program as called (token 0 of the command line); arguments:
// the tokens after it.
options read_options(const std::string& program, const std::vector<std::string>& arguments);

// The usage text, lines ending in '\n'.
const char* usage_text();

}  // namespace tabulix::tallybook

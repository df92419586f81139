// The statistics program's settings file "tallybook.ini": the line syntax of
// "tabulix.ini" (key, number, text), looked for in the folder, the current
// folder and the program's folder.
//
//   row_header 1                  1: the table starts with its header row; 0: none
//   header_lines 21               header lines of the protocols
//   files *.txt                   which files of the folder are protocols
//   Sondertoleranz 12 3 0,05 -0,02
//                                 alternate upper and lower tolerance of
//                                 characteristic 12/3 (element 12, measurement 3)
//   Sondertoleranz 1 0 Rund 0,008 0
//                                 the same for the line labelled "Rund" of
//                                 element 1 without a measurement number
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "export/characteristics.h"

namespace tabulix::tallybook {

struct tolerance_pair {
    double upper = 0.0;
    double lower = 0.0;
};

struct tally_settings {
    int row_header = 1;
    int header_lines = 0;
    std::string files = "*.txt";
    // Alternate tolerances; a line without a label has the empty label.
    std::map<characteristic_key, tolerance_pair> alternate;
    std::string path;          // the file read; empty when none was found
    bool read_failed = false;  // reading `path` failed before its end
};

// Applies one line of the settings file (line end included). Lines with other
// keys, and alternate-tolerance lines without two numbers and two tolerances,
// change nothing. The words between the numbers and the tolerances of an
// alternate-tolerance line are its label.
void apply_tally_line(tally_settings& settings, std::string_view line);

// The alternate tolerances of a characteristic: those of a line naming its
// label, else those of a line without a label for its element and
// measurement number; nullptr when there are none.
const tolerance_pair* alternate_tolerances(const tally_settings& settings, const characteristic_key& which);

// Reads "tallybook.ini" from the folder (ending with its separator), else the
// current folder, else the program's folder. Without a file: the defaults.
tally_settings read_tally_settings(const std::string& folder);

// Whether a file name matches a pattern of '*' (any run of characters) and
// '?' (one character), letters compared without regard to case.
bool matches_pattern(std::string_view pattern, std::string_view name);

}  // namespace tabulix::tallybook

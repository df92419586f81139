// Everything one run of the converter keeps from line to line.
#pragma once

#include <string>

#include "tabread/recognition.h"
#include "tabread/record.h"
#include "tabread/settings.h"

namespace tabulix::tabread {

// The three lines before the current one, as classified (a Quartis data row
// appears emptied, a corrected line corrected, an empty line as one blank).
struct line_history {
    std::string previous = " ";
    std::string second_previous = " ";
    std::string third_previous = " ";
};

// What the printout reader keeps between lines.
struct printout_state {
    int range_run = 0;      // range lines since the last line of another kind
    int element_lines = 1;  // +1 per element line, 0 after a range line
    double nominal = 0.0;
    double value = 0.0;
    double up_tol = 0.0;
    double low_tol = 0.0;
    double diff = 0.0;
    double out_tol = 0.0;
    double range1 = 0.0;  // range values of the first and second element
    double range2 = 0.0;
    double effective_length1 = 0.0;  // the two parts of the block's effective length
    double effective_length2 = 0.0;
    int percentage = 0;
    int points1 = 0;
    int points2 = 0;
    std::string element_reference;  // the last element name read from a range line
    std::string quartis_rest;       // the block line after its number (Quartis printouts)
};

struct tabread_run {
    tabread_settings settings;
    recognition_state recognition;
    printout_state printout;
    table_output output;
    line_history history;
    int all_rows = 0;  // above 0: rows for unnumbered lines, components 2-3 and info values
};

}  // namespace tabulix::tabread

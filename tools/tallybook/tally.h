// The statistics program's flow: settings, the protocols of the folder, the
// statistics and the outputs.
#pragma once

#include <vector>

#include "platform/failure.h"
#include "tallybook/options.h"

namespace tabulix::tallybook {

// What a run gives back to the program: its failures in the order they
// happened (an unreadable protocol is one and the run goes on; the folder,
// the settings file or an output that cannot be written ends the run), and
// whether the usage text belongs after them (an unknown argument). No
// failure: exit code 0; any: 1.
struct run_result {
    std::vector<platform::failure> failures;
    bool show_usage = false;
};

// Runs what the options ask for. Prints nothing: main prints the failures.
run_result run(const options& what);

}  // namespace tabulix::tallybook

// The statistics program's flow: settings, the protocols of the folder, the
// statistics and the outputs.
#pragma once

#include "tallybook/options.h"

namespace tabulix::tallybook {

// Runs what the options ask for and gives the exit code: 0, or 1 after one
// line on standard error per failure (the folder, an unreadable protocol, an
// output that cannot be written).
int run(const options& what);

}  // namespace tabulix::tallybook

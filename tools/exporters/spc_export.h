// What tabdfq and tabqif share: the command line of the exporters with
// unnumbered measurement lines read unless the fourth argument says 0, and
// the run that reads the protocol's header and characteristics into an SPC
// document and writes it.
#pragma once

#include <string>
#include <vector>

#include "export/exporter.h"

namespace tabulix::exporters {

enum class spc_format { aqdef, qif };

// read_exporter_arguments, with unnumbered lines as characteristics (1)
// unless the fourth argument gives another value.
exporter_arguments read_spc_arguments(const std::vector<std::string>& arguments);

// The whole run of tabdfq or tabqif. Gives nothing, or the failure.
platform::outcome run_spc_exporter(const exporter_arguments& arguments, spc_format format);

}  // namespace tabulix::exporters

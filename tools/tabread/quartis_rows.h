// Rows of the table from the data rows of a Quartis semicolon export, and the
// job number that names such a protocol.
//
// A data row holds up to three measured components and three info values;
// the settings say at which field position each item stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tabread/run_state.h"

namespace tabulix::tabread {

// Writes the rows of the data row whose fields are in the field table:
// component 1 when its actual value is there; with the all-rows switch on,
// components 2 and 3 and info values 1 to 3 whose actual value is there.
// The row number advances once even when no row is written.
void handle_quartis_row(tabread_run& run);

// The job ID of the last split line that reached the Job_ID field, as the
// protocol number: a non-zero integer value right-aligned in four columns with
// zeros ("0042"), "0" as "0000", any other text as it is. Nothing when no line
// was split or that field is empty.
std::optional<std::string> quartis_job_number(const tabread_run& run);

// The text of a numeric field: commas read as points, an angle (degree sign)
// converted to degrees; at most seven decimals with a comma. With whole_part
// the value is cut to its whole part first.
void quartis_number(std::string& dest, std::string_view field, bool whole_part = false);

}  // namespace tabulix::tabread

// Cells named as a spreadsheet names them: "D5", "$D$5".
#pragma once

#include <string_view>

namespace tabulix::xlhost {

// Column and row of an "A1" reference ("$D$5" too); false when the text is
// no such reference or lies outside a sheet (16384 columns, 1048576 rows).
bool parse_cell_reference(std::string_view reference, int& row, int& column);

}  // namespace tabulix::xlhost

// The parts of a minimal blank workbook with one empty worksheet "Sheet1".
#pragma once

#include <vector>

#include "xlhost/package.h"

namespace tabulix::xlhost {

inline constexpr const char* blank_workbook_part = "xl/workbook.xml";
inline constexpr const char* blank_sheet_part = "xl/worksheets/sheet1.xml";

std::vector<zip_entry> blank_workbook_parts();

}  // namespace tabulix::xlhost

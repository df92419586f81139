// The cells of a worksheet part: new values written into its XML.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace tabulix::xlhost {

struct cell_value {
    bool is_text = false;
    double number = 0.0;
    std::string text;  // UTF-8; empty clears the cell's value
};

// (row, column) -> value, rows and columns counted from 1.
using pending_cells = std::map<std::pair<int, int>, cell_value>;

// "A1" style reference of a cell: column 28, row 3 gives "AB3".
std::string cell_reference(int row, int column);

// Writes the cells into the worksheet XML held in data: rows and cells stay
// in order, a replaced cell keeps its style, its formula and old value go
// (formula_replaced is then set), the used range grows to take in the new
// cells. False with a message naming the sheet when the XML is not a
// worksheet, its rows are out of order or a cell holds a shared formula.
bool fill_sheet_xml(std::string& data, const std::string& sheet_name, const pending_cells& cells,
                    bool& formula_replaced, std::string& error);

}  // namespace tabulix::xlhost

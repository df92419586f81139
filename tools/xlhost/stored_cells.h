// Reading the values a workbook file holds in its cells: what a spreadsheet
// program stored there when it last saved it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xlhost/cell_reference.h"

namespace tabulix::xlhost {

struct stored_cell {
    enum class kind {
        empty,           // no cell, or a cell without a value
        number,          // number (also a date or a time, as the serial number it is)
        text,            // text, shared or inline; a formula's text result
        boolean,         // TRUE / FALSE, text "TRUE" or "FALSE"
        error,           // an error value such as "#DIV/0!", in text
        not_calculated,  // a formula whose result the file does not hold, or holds
                         // from before its workbook was changed (see below)
    };
    kind what = kind::empty;
    double number = 0.0;
    std::string text;  // UTF-8
};

// Cell text as the file stores it, with its _xHHHH_ escapes undone.
std::string unescape_cell_text(std::string_view stored);

// A cell by its row and column, counted from 1.
struct cell_position {
    int row = 0;
    int column = 0;
};

// The values of the cells at these positions in a worksheet part's XML, in
// their order, with the shared string table's entries for cells of shared
// text. A formula counts as calculated only when the cell holds a value and
// stale_formulas is false (a workbook that asks to be calculated again when
// it is loaded holds formula values that may be older than its cells). False
// when the XML is no worksheet.
bool read_stored_cells(const std::string& sheet_xml, const std::vector<cell_position>& wanted,
                       const std::vector<std::string>& shared_strings, bool stale_formulas,
                       std::vector<stored_cell>& values);

// The texts of a shared string table part, in order (rich text runs joined,
// phonetic hints left out); false when the XML is no such table.
bool read_shared_strings(const std::string& xml, std::vector<std::string>& strings);

}  // namespace tabulix::xlhost

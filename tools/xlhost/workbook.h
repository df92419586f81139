// An Office Open XML workbook (a zip package of XML parts), held in memory
// while a script fills it.
//
// A new workbook starts from a minimal blank workbook with one worksheet. An
// opened workbook keeps every part as it was read; saving rewrites only the
// worksheets whose cells were set (strings as inline strings, so the shared
// string table stays untouched) and the few workbook parts that must follow
// them (see save()).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xlhost/package.h"
#include "xlhost/sheet_xml.h"
#include "xlhost/stored_cells.h"

namespace tabulix::xlhost {

// Windows-1252 text as UTF-8 (the five bytes the code page leaves undefined
// map to the control characters of the same number).
std::string utf8_from_windows_1252(std::string_view text);

class workbook {
public:
    // A new workbook with one empty worksheet named "Sheet1".
    static workbook blank();

    // Reads the workbook file at path. False with a message naming the file
    // when it cannot be read or is not an Office Open XML workbook.
    bool open(const std::string& path, std::string& error);

    int sheet_count() const { return static_cast<int>(sheets_.size()); }
    // Index (0-based) of the sheet with this name (UTF-8), compared without
    // regard to case; -1 when there is none.
    int find_sheet(std::string_view name) const;
    const std::string& sheet_name(int sheet) const { return sheets_[sheet].name; }
    // False for chart sheets and sheets whose part is missing.
    bool is_worksheet(int sheet) const { return sheets_[sheet].worksheet; }

    // The values the file stores in these cells of a worksheet (not the
    // values set since it was opened). False with a message when the sheet's
    // part or the shared string table cannot be read.
    bool read_cells(int sheet, const std::vector<cell_position>& cells, std::vector<stored_cell>& values,
                    std::string& error) const;

    // Cell values, kept until the next save. Rows and columns count from 1.
    // An empty text clears the cell's value and keeps its format.
    void set_number(int sheet, int row, int column, double value);
    void set_text(int sheet, int row, int column, std::string_view utf8_text);

    // Writes the whole workbook to path: a complete file in a temporary place
    // beside it, then renamed over it. False with a message when that fails or
    // a cell cannot be set (the file at path is then left as it was).
    bool save(const std::string& path, std::string& error);

private:
    struct sheet {
        std::string name;
        std::string part_name;  // zip entry name of the worksheet part
        bool worksheet = false;
        pending_cells pending;
    };

    zip_entry* find_part(std::string_view name);  // zip entry name, no leading '/'
    const zip_entry* find_part(std::string_view name) const;
    bool asks_for_recalculation() const;
    bool read_sheets();
    bool fill_sheet(sheet& s, bool& formula_replaced, std::string& error);
    bool drop_calculation_chain(std::string& error);
    bool request_recalculation(std::string& error);

    std::vector<zip_entry> parts_;
    std::vector<sheet> sheets_;
    std::string workbook_part_;  // zip entry name of the workbook part
    bool opened_ = false;        // read from a file (not the blank workbook)
    bool changed_ = false;       // cells were set since it was opened
};

}  // namespace tabulix::xlhost

// The fixed row forms of the XML and the workbook-script exporters.
//
// Both take the row's thirteen values: the whole numbers and the element text
// (for the XML form already XML-escaped; the workbook script's text cell
// doubles its double quotes itself) from `row`, the eight decimal fields as
// text (written with a point) from `texts`. row.count is not used; the running number comes as an argument.
#pragma once

#include "platform/textfile.h"
#include "protocol/fields.h"
#include "protocol/walk.h"

namespace tabulix {

// One <dataline> element of sixteen lines: the element indented by four
// blanks, its fields by seven, the count being previous_count + 1. Returns
// previous_count + 1.
int write_xml_dataline(platform::text_writer& file, const protocol_row& row, const row_texts& texts,
                       int previous_count);

// Thirteen cell statements of a workbook script (export/workbook_script.h)
// for sheet row previous_row + 1, one per column: numbers as bare literals,
// the element text as a string literal; columns 1-9 are written
// "Cells(r, c)", columns 10-13 "Cells(r,c)". Returns previous_row + 1.
int write_vbs_cells(platform::text_writer& file, const protocol_row& row, const row_texts& texts, int previous_row);

}  // namespace tabulix

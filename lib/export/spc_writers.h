// The two SPC documents of a part's value sets:
//
// AQDEF (".dfq"): Windows-1252, CR LF. K0100 (the number of characteristics)
// first, the part fields, each characteristic's fields with the index suffix
// "/i" (numbered over the file from 1), then one compact line per value set:
// per characteristic value, attribute (0; 255 for a placeholder), date/time,
// event, batch, cavity, operator, machine, process parameter and gauge,
// separated by byte 0x14, characteristics separated by byte 0x0F; after it
// the serial number as "K0014/0".
//
// QIF 3.0 Results (".qif"): a QIFDocument in UTF-8 with the file units, the
// characteristics (definitions with their tolerances, nominals, items) and
// one MeasurementResults per value set.
#pragma once

#include <cstddef>
#include <string>

#include "export/spc_document.h"
#include "platform/textfile.h"

namespace tabulix {

// Writes the AQDEF file of the document.
void write_aqdef(const spc_document& document, platform::text_writer& out);

// Writes the QIF document.
void write_qif(const spc_document& document, platform::text_writer& out);

// Both writers make their text in `out` and hand it to the writer in pieces
// of about spc_piece_size bytes (pass_on_to: appended, then `out` emptied).
inline constexpr std::size_t spc_piece_size = 1 << 16;
inline void pass_on_to(platform::text_writer& writer, std::string& out)
{
    writer.block() += out;
    writer.block_appended();
    out.clear();
}

}  // namespace tabulix

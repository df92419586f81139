// The SPC exports of a folder: its protocols as one part, one value set per
// protocol, in "tallybook.dfq" (AQDEF) and "tallybook.qif" (QIF 3.0 Results).
#pragma once

#include <string>

#include "export/spc_document.h"
#include "platform/textfile.h"
#include "tallybook/gather.h"

namespace tabulix::tallybook {

// The document of a tally gathered with header labels: the characteristics
// in the order of first appearance, with the nominal and tolerances of the
// first protocol that has them (or the alternate ones); per protocol a value
// set with a placeholder for every characteristic it lacks (a characteristic
// a protocol lists twice gives its first value); the part fields of the first
// protocol.
spc_document tally_document(const tally& t);

// The document's QPId: the name-based UUID of the protocols' bytes in name
// order. False when a protocol cannot be read (`failed_path` names it).
bool set_tally_qpid(spc_document& document, const std::string& folder, const tally& t, std::string& failed_path);

// Writes the AQDEF file or the QIF document into the run's outputs. False
// when writing fails.
bool write_aqdef_file(const std::string& path, const spc_document& document, platform::output_set& outputs);
bool write_qif_file(const std::string& path, const spc_document& document, platform::output_set& outputs);

}  // namespace tabulix::tallybook

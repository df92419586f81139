// Reading a folder of protocols into samples: which files are protocols,
// copies counted once, and per characteristic its values in protocol order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tallybook/limits.h"
#include "tallybook/tally_settings.h"

namespace tabulix::tallybook {

struct characteristic {
    characteristic_key id;
    std::string name;  // element text of the first protocol that has it, and the label
    // Nominal and tolerances of the first protocol that has it (or the
    // alternate tolerances).
    double nominal = 0.0;
    double up_tol = 0.0;
    double low_tol = 0.0;
    bool limits_differ = false;  // another protocol has another nominal or tolerance
    bool alternate = false;      // the alternate tolerances replaced a protocol's own
    int out_of_tol = 0;          // values outside their own protocol's limits
    std::vector<double> values;  // in protocol order
    std::vector<bool> outside;   // per value: outside its own protocol's limits

    // Which protocol each value comes from, kept compactly: value k comes from
    // protocol a.protocol + (k - a.first) of the last anchor a with a.first <= k.
    // An anchor is added only where a protocol is missed or has the
    // characteristic twice, so a characteristic found once in every protocol
    // keeps one anchor.
    struct anchor {
        std::uint32_t first;
        std::uint32_t protocol;
    };
    std::vector<anchor> anchors;

    std::size_t protocol_of(std::size_t value_index) const;
    void add(double value, bool out, std::uint32_t protocol);

    // The limits of the nominal and tolerances above.
    tolerance_limits limits() const { return limits_of(nominal, up_tol, low_tol); }
};

// Why a file of the folder gave no values.
enum class skip_reason {
    unreadable,              // the file cannot be read (a failure of the run)
    copy,                    // the same bytes as an earlier file (copy_of)
    no_measurements,         // no measurement line
    no_element_before_rows,  // no element line before its measurements
};

struct skipped_file {
    std::string name;
    skip_reason reason = skip_reason::unreadable;
    std::string copy_of;  // for skip_reason::copy: the earlier file
};

// The reason as the report shows it ("same content as A.txt").
std::string skip_reason_text(const skipped_file& skipped);

struct tally {
    std::vector<characteristic> characteristics;  // in the order of first appearance
    std::vector<std::string> protocols;           // file names, in the order read
    std::vector<skipped_file> skipped;
    bool read_failed = false;  // a protocol could not be read
    bool alternate = false;    // read with the alternate tolerances of the settings
};

// Whether a file name is one of the suite's own outputs or work files, never
// a protocol.
bool is_own_output(const std::string& name);

// The file names of the folder that match the pattern, in name order, own
// outputs left out. False when the folder cannot be listed.
bool list_protocol_files(const std::string& folder, const std::string& pattern, std::vector<std::string>& names);

// Reads the named files of the folder (ending with its separator). A file with
// the same bytes as one read before is skipped as a copy; a file that cannot
// be read is skipped and sets read_failed; a file without measurement rows,
// or none of whose measurement rows follows an element line, is skipped. With
// `alternate`, the alternate tolerances of the settings replace the
// protocols' tolerances of their characteristics.
tally gather_protocols(const std::string& folder, const std::vector<std::string>& names, const tally_settings& settings,
                       bool alternate);

}  // namespace tabulix::tallybook

// What the SPC exports write: one part, its characteristics and one value set
// per protocol, gathered from a protocol's walk; the AQDEF and QIF writers
// take it from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/characteristics.h"
#include "export/spc_header.h"
#include "protocol/walk.h"

namespace tabulix {

struct spc_characteristic {
    characteristic_key key;
    std::string description;  // element text and label
    double nominal = 0.0;
    double up_tol = 0.0;
    double low_tol = 0.0;
    bool angle = false;  // values in degrees
    int decimals = 0;    // as the protocol prints the nominal
};

struct spc_value {
    double value = 0.0;
    bool present = false;  // false: a placeholder for a characteristic the protocol lacks
    bool out = false;      // outside its protocol's limits
};

// One protocol: its header values, the date and time of its measurement and
// a value (or placeholder) for every characteristic of the document.
struct spc_value_set {
    header_values header;
    std::string date_time;  // "DD.MM.YYYY/HH:MM:SS"
    std::vector<spc_value> values;
};

struct spc_document {
    header_values part;  // the part fields (of the first protocol)
    std::vector<spc_characteristic> characteristics;
    std::vector<spc_value_set> value_sets;
    std::string qpid;  // the document's UUID (QIF)
};

// One measurement row as the SPC exports need it.
struct spc_row {
    characteristic_key key;
    std::string element_text;
    double nominal = 0.0;
    double up_tol = 0.0;
    double low_tol = 0.0;
    double value = 0.0;
    bool angle = false;
    int decimals = 0;
};

// Fills `r` from a row of the walk and the printed form of its measurement
// line (both SPC readers and the statistics keep their rows so).
void fill_spc_row(spc_row& r, const protocol_row& row, bool angle, int decimals);

// The form of a measurement line's nominal: whether it is an angle, and the
// decimals it is printed with (angles: 4 for whole seconds, 5 for tenths,
// the decimal degrees that show a second).
void nominal_form(std::string_view line, bool& angle, int& decimals);

// Reads a protocol's header values and rows through the walk: `settings` gets
// labels read and the writers set; `rows` and `header` are filled as the walk
// goes (call reset() before each protocol).
class spc_protocol_reader {
public:
    spc_protocol_reader(const header_labels& labels, int write_unnumbered_rows);

    const walk_settings& settings() const { return settings_; }
    void reset();

    const std::vector<spc_row>& rows() const { return rows_; }
    std::size_t row_count() const { return count_; }
    const header_values& header() const { return header_.values(); }

private:
    walk_settings settings_;
    header_reader header_;
    std::vector<spc_row> rows_;  // reused from protocol to protocol; count_ of them in use
    std::size_t count_ = 0;
    bool angle_ = false;  // of the measurement line being handled
    int decimals_ = 0;
};

// The document of one protocol: its characteristics in the order the
// protocol lists them (a characteristic listed twice keeps its first value),
// one value set. `date_time` is used when the header gives no date.
spc_document single_protocol_document(const std::vector<spc_row>& rows, std::size_t row_count,
                                      const header_values& header, const std::string& date_time);

// The date and time of a protocol: its header's, else `fallback_path`'s
// modification time in local time (empty when that cannot be read either).
std::string measurement_date_time(const header_values& header, const std::string& fallback_path);

}  // namespace tabulix

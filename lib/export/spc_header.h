// The header data of a protocol for the SPC exports: which header labels
// name the part, the order, the inspector and the rest (the settings file
// "tabspc.ini"), their values read from the protocol's header, and the date
// and time of the measurement.
//
// The header is the lines before the first element or measurement line. A
// label's value starts after the label, optional blanks, a colon and any
// blanks, and runs up to two blanks or the line end, wherever the label
// stands in a header line: "Auftrag     : A-2024-0815        Los: 37" gives
// "A-2024-0815" for "Auftrag" and "37" for "Los".
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/textfile.h"

namespace tabulix {

// The fields the header may give, in the order of the settings file's keys.
enum class header_field {
    part_number,
    part_name,
    drawing,
    order,
    batch,
    serial,
    inspector,
    machine,
    program,
    date,
    time,
};
inline constexpr std::size_t header_field_count = 11;

// The settings file's key of a field ("part_number").
std::string_view header_field_key(header_field field);

// The label of each field; an empty label reads nothing.
struct header_labels {
    std::array<std::string, header_field_count> label;
    std::string path;          // the settings file read; empty when none was found
    bool read_failed = false;  // reading `path` failed before its end
};

// The labels of a typical German printout: Teilenummer, Teil, Zeichnung,
// Auftrag, Los, Seriennummer, Prüfer, Maschine, Programm, Datum, Uhrzeit.
header_labels default_header_labels();

// Applies one line of the settings file, "KEY LABEL" (line end included):
// the label is the rest of the line after the key and its blanks, without
// the line end and trailing blanks. Lines with other keys change nothing.
void apply_header_label_line(header_labels& labels, std::string_view line);

// Reads "tabspc.ini" from the folder (ending with its separator), else the
// current folder, else the program's folder; without a file, the defaults.
header_labels read_header_labels(const std::string& folder);

// The values of one protocol's header; an empty value is a field the header
// does not give.
struct header_values {
    std::array<std::string, header_field_count> value;
    const std::string& operator[](header_field field) const { return value[static_cast<std::size_t>(field)]; }
};

// Collects the values of the labels from the header lines handed to it.
class header_reader {
public:
    explicit header_reader(const header_labels& labels) : labels_(labels) {}

    // A protocol line and its kind (line_kind): lines before the first element
    // or measurement line are header lines.
    void line(int kind, std::string_view text);
    // Back to the start of a protocol.
    void reset();

    const header_values& values() const { return values_; }

private:
    const header_labels& labels_;
    header_values values_;
    bool in_header_ = true;
};

// The value of `label` in a header line, by the rule above; empty when the
// line does not give it.
std::string label_value(std::string_view line, std::string_view label);

// The measurement's date and time as "DD.MM.YYYY/HH:MM:SS": the header's date
// (D.M.YYYY, with a two-digit year read as 20YY) and time (HH:MM or
// HH:MM:SS, seconds 00 when it has none; 00:00:00 when there is no time).
// Empty when the header gives no readable date.
std::string header_date_time(const header_values& values);

// A local time as "DD.MM.YYYY/HH:MM:SS".
std::string date_time_text(const std::tm& local);

// The part number, falling back to the drawing, then the part name.
const std::string& part_number_of(const header_values& values);

}  // namespace tabulix

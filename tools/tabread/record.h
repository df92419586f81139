// The converter's row record and the HTML table it writes.
//
// Every field of the record is a text; numeric fields hold the text of a value
// (comma as decimal separator). The record lives for the whole run and is never
// cleared as a whole: a row shows, in the fields its line does not set, what
// earlier lines left there.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tabread/table_layout.h"

namespace tabulix::tabread {

struct tabread_settings;

// What a column of the table shows: the 1-based position of the column's key
// in the converter's column key list, 0 for an empty cell.
enum class record_field : int {
    none = 0,
#define TABREAD_RECORD_FIELD(key) key,
    TABREAD_COLUMN_KEYS(TABREAD_RECORD_FIELD)
#undef TABREAD_RECORD_FIELD
};

struct table_record {
    std::string count;        // running number of the data row
    std::string number;       // block number (element line) or ID (Quartis data row)
    std::string measurement;  // measurement number
    std::string nominal;
    std::string value;
    std::string up_tol;
    std::string low_tol;
    std::string diff;
    std::string out_tol;
    std::string element1;  // names of the first and second referenced element
    std::string element2;
    std::string spannweite1;  // their range values
    std::string spannweite2;
    std::string points1;  // their point counts
    std::string points2;
    std::string bezug1;  // their reference texts
    std::string bezug2;
    std::string element_art1;  // their element types
    std::string element_art2;
    std::string element_name1;  // their element texts
    std::string element_name2;
    std::string mass_named;    // name of the block or description
    std::string prozent;       // percentage, whole number
    std::string toleranz_art;  // kind of tolerance
    std::string wirklaenge1;   // the two parts of the effective length
    std::string wirklaenge2;
    std::string toleranz_feld;  // tolerance zone code
    std::string pre_dat;        // text printed in front of the nominal value
    std::string inputfile;      // input file name (command-line argument 2)
    std::string pathstring;     // input folder (command-line argument 1)
    std::string input2sn;       // the first run of digits in the input file name
    std::string snbulle;        // a serial text made from mass_named and number
};

// The record, the texts kept beside it and the HTML text produced so far.
// Writers append to `html`; the caller passes it on to the file and empties it.
struct table_output {
    table_record record;
    long long row_counter = 0;
    std::string html;

    // The cells of the command-line texts, encoded once: the texts they were
    // made from and the encoded texts.
    struct encoded_text {
        std::string source;
        std::string html;
    };
    encoded_text inputfile_cell;
    encoded_text pathstring_cell;
    // The last long cell of each column and its encoding (see write_data_row).
    std::array<encoded_text, column_slot_count> long_cells;
};

// The text with blank, double quote, ampersand, less-than, greater-than,
// degree, plus-minus, micro, O and o with stroke and sharp s written as HTML
// entities; every other byte unchanged.
void encode_cell(std::string& dest, std::string_view text);

// "<tr>" and one cell per column holding the column's header text without its
// line feeds, "</tr>\n".
void write_header_row(table_output& out, const tabread_settings& settings);

// "<p>", the line without its last character (its line end), "</p>\n".
void write_paragraph(table_output& out, std::string_view line);

// Adds 1 to the row counter and makes it the record's `count`.
void advance_row_number(table_output& out);

// Forms `snbulle` and `input2sn`, then writes "<tr>", one cell per column and
// "</tr>\n". quartis_row tells that the line being handled is a Quartis data
// row.
void write_data_row(table_output& out, const tabread_settings& settings, bool quartis_row);

// The first run of consecutive digits in a file name ("P_0815_A12.txt" ->
// "0815"); empty without digits.
void first_digit_run(std::string& dest, std::string_view name);

// The `snbulle` text of the record in the given style (SN_Bulle_Art).
void form_snbulle(std::string& dest, const table_record& record, int style, bool quartis_row);

}  // namespace tabulix::tabread

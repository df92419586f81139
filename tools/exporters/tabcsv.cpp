// tabcsv: a protocol printout as a semicolon table.
//
//   tabcsv <folder> <protocol file> [<header lines> [<write unnumbered rows>]]
//
// Writes "tabcsv.csv" in the folder (the protocol's first lines, then one row
// per measurement), copies the protocol to <number>.txt and the table to
// <number>.csv there, and prints the protocol number.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "export/exporter.h"
#include "frontend/frontend.h"
#include "platform/file_names.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/text.h"
#include "protocol/walk.h"

namespace {

using namespace tabulix;

// Appends to a row being built in a stack buffer that has room for it.
char* put_int(char* out, int value) { return std::to_chars(out, out + 12, value).ptr; }

char* put_text(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// number;measurement;nominal;value;up_tol;low_tol;diff;out_tol;element1;spannweite1;element2;spannweite2;mass_named
// and CR LF. Built in a stack buffer and appended at once.
void append_row(std::string& text, const protocol_row& row, const row_texts& t)
{
    const std::string* const decimals[] = {&t.nominal, &t.value, &t.up_tol, &t.low_tol, &t.diff, &t.out_tol};
    // Four whole numbers of at most 11 characters, 12 semicolons, CR LF.
    std::size_t size = 4 * 11 + 12 + 2 + t.spannweite1.size() + t.spannweite2.size() + row.mass_named.size();
    for (const std::string* field : decimals)
        size += field->size();
    // A row from a protocol line (at most 254 characters) always fits; the
    // string is for rows of any size all the same.
    char buffer[1024];
    const bool fits = size <= sizeof buffer;
    std::string large;
    if (!fits)
        large.resize(size);
    char* const start = fits ? buffer : large.data();
    char* out = put_int(start, row.number);
    *out++ = ';';
    out = put_int(out, row.measurement);
    for (const std::string* field : decimals) {
        *out++ = ';';
        out = put_text(out, *field);
    }
    *out++ = ';';
    out = put_int(out, row.element1);
    *out++ = ';';
    out = put_text(out, t.spannweite1);
    *out++ = ';';
    out = put_int(out, row.element2);
    *out++ = ';';
    out = put_text(out, t.spannweite2);
    *out++ = ';';
    out = put_text(out, row.mass_named);
    *out++ = '\r';
    *out++ = '\n';
    text.append(start, static_cast<std::size_t>(out - start));
}

// The table: the header lines, then the rows.
int write_table(platform::text_writer& table, const std::string&, const exporter_walk& walk)
{
    walk_settings settings = walk.settings(decimal_comma);
    // A header line as it stands, then a line end. Its own line end goes,
    // unless it is the whole line: an empty line gives two line ends. A piece
    // of a longer line, or a last line without line end, keeps every character.
    settings.header_line = [&](long long, std::string_view line) {
        table.write(without_line_end(line, lone_line_end::kept));
        table.put('\n');
    };
    // The element text loses its last character ('Abcd 1' gives 'Abcd ').
    settings.element_text = [](std::string& element) {
        if (element.size() > 1)
            element.pop_back();
    };
    // Rows go straight into the table's block, with their CR LF (the element
    // text holds no line end: a piece's only LF is its last character, which
    // element_text drops).
    settings.row = [&](const protocol_row& row, const row_texts& texts) {
        append_row(table.block(), row, texts);
        table.block_appended();
    };
    walk(settings);
    return 0;
}

const exporter_output table_output = {
    .file_name = file_names::tabcsv_table,
    .extension = ".csv",
    .create_failure = "cannot create the table",
    .write_failure = "cannot write the table",
};

}  // namespace

// The answer to --help.
constexpr const char* help_text =
    "Usage: tabcsv FOLDER PROTOCOL [HEADERLINES [UNNUMBERED]]\n"
    "Converts the protocol printout FOLDER+PROTOCOL into the semicolon table\n"
    "FOLDER+tabcsv.csv, copies the protocol to NUMBER.txt and the table to\n"
    "NUMBER.csv in FOLDER and prints the protocol number. HEADERLINES protocol\n"
    "lines head the table; UNNUMBERED > 0 adds rows for unnumbered measurements.\n"
    "FOLDER ends with the path separator. More: man tabcsv\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("tabcsv");
    if (tabulix::frontend::answer_help(help_text))
        return 0;
    return tabulix::run_exporter(tabulix::read_exporter_arguments(tabulix::frontend::arguments()), table_output,
                                 write_table);
}

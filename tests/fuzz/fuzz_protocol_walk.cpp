// Feeds arbitrary bytes as a protocol file through the line reader, the
// protocol number and the walk with the exporters' writers (number texts, XML
// escapes, doubled quotes, XML data lines and workbook-script cells).
//
// The line reader is checked against a plain model of the text-file rules:
// Ctrl-Z ends the input, CR LF arrives as LF, a UTF-8 line arrives as
// Windows-1252, and pieces end after a line end or at the piece length. The input is also read behind a long first
// line, so that its bytes meet the end of the reader's buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/charset.h"
#include "platform/textfile.h"
#include "protocol/encoders.h"
#include "protocol/number_text.h"
#include "export/row_writers.h"
#include "protocol/walk.h"

namespace {

using namespace tabulix;

// The reader's buffer: a line that does not fit into it is read byte for byte.
constexpr std::size_t reader_buffer = 65536;

// What reading the file gives, as one text: up to the first Ctrl-Z, CR LF as
// LF, and a line that is valid UTF-8 with a multi-byte sequence as its
// Windows-1252 equivalent. A line is judged up to its LF, a Ctrl-Z or the end
// of the input, and only when the bytes up to its LF (or the end of the input)
// fit into the reader's buffer.
std::string model_text(std::string_view bytes)
{
    std::string text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        const std::string_view physical = bytes.substr(at, end - at);
        const std::size_t ctrl_z = physical.find('\x1A');
        const bool ends_with_lf = lf != std::string_view::npos && ctrl_z == std::string_view::npos;
        std::string_view content = physical.substr(0, ctrl_z == std::string_view::npos ? physical.size() : ctrl_z);
        if (ends_with_lf)
            content.remove_suffix(1);
        const bool fits = physical.size() <= (lf == std::string_view::npos ? reader_buffer - 1 : reader_buffer);
        std::string line;
        if (!fits || !platform::utf8_line_to_windows_1252(content, line))
            line.assign(content);
        if (ends_with_lf) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            line += '\n';
        }
        text += line;
        if (ctrl_z != std::string_view::npos)
            break;
        at = end;
    }
    return text;
}

void check_reader(const std::string& path, std::string_view expected, std::size_t piece_length)
{
    platform::text_reader reader;
    fuzz::check(reader.open(path), "the scratch file opens");
    std::string piece;
    std::size_t at = 0;
    while (reader.read_line(piece, piece_length)) {
        // The model's next piece: up to and including a line end, at most piece_length.
        std::size_t length = std::min(piece_length, expected.size() - at);
        const std::size_t lf = expected.substr(at, length).find('\n');
        if (lf != std::string_view::npos)
            length = lf + 1;
        fuzz::check(piece == expected.substr(at, length), "a piece is the model's next piece");
        at += length;
    }
    fuzz::check(at == expected.size(), "the pieces make up the whole text");
    fuzz::check(!reader.failed(), "no read error");
}

// A number text: an optional minus, digits, and at most seven decimals after a comma.
bool is_number_text(std::string_view text, char separator)
{
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    const std::size_t point = text.find(separator);
    const std::string_view whole = text.substr(0, point);
    if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    if (point == std::string_view::npos)
        return true;
    const std::string_view decimals = text.substr(point + 1);
    return !decimals.empty() && decimals.size() <= 7 &&
           decimals.find_first_not_of("0123456789") == std::string_view::npos && decimals.back() != '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::input_file(data, size, "protocol.txt");
    const std::string expected = model_text(bytes);
    check_reader(path, expected, protocol_line_chars);
    check_reader(path, expected, 1 + size % 1100);

    // Behind a first line that fills the reader's buffer all but a few bytes.
    const std::string padding(reader_buffer - size % 17, 'x');
    const std::string padded = padding + std::string(bytes);
    fuzz::write_bytes(path, padded);
    check_reader(path, model_text(padded), 1022);
    fuzz::write_bytes(path, bytes);

    std::string number;
    const number_search found = protocol_number(number, path);
    fuzz::check(found != number_search::unreadable, "a protocol on disk is read to its end");
    fuzz::check((found == number_search::found) == !number.empty(), "a number exactly when a line was found");
    fuzz::check(number.empty() || number.size() >= 4, "a protocol number has at least four digits");

    for (char separator : {decimal_comma, decimal_point}) {
        walk_settings settings;
        settings.header_lines = 21;
        settings.write_unnumbered_rows = separator == decimal_point;
        settings.separator = separator;
        std::string out;
        long long last_line = 0;
        int rows = 0;
        platform::text_writer rows_file;
        fuzz::check(rows_file.open(fuzz::scratch_folder() + "rows.txt"), "the rows file opens");
        int written = 0;
        settings.header_line = [&](long long counter, std::string_view line) {
            fuzz::check(counter >= 1 && counter <= 21, "header lines come from the first lines");
            out.assign(line);
        };
        settings.element_text = [&](std::string& text) {
            if (separator == decimal_comma)
                xml_escape(text, text);
        };
        settings.row = [&](const protocol_row& row, const row_texts& t) {
            fuzz::check(row.count == ++rows, "rows are counted from 1");
            fuzz::check(row.measurement >= 0, "no row for a negative measurement number");
            for (const std::string* text :
                 {&t.nominal, &t.value, &t.up_tol, &t.low_tol, &t.diff, &t.out_tol, &t.spannweite1, &t.spannweite2})
                fuzz::check(is_number_text(*text, separator), "row fields are number texts");
            out = row.mass_named;
            written = separator == decimal_comma ? write_xml_dataline(rows_file, row, t, written)
                                                 : write_vbs_cells(rows_file, row, t, written);
        };
        settings.line_handled = [&](long long counter) {
            fuzz::check(counter == last_line + 1, "every line is handled once, in order");
            last_line = counter;
        };
        platform::text_reader protocol;
        fuzz::check(protocol.open(path), "the scratch file opens");
        const long long lines = walk_protocol(protocol, settings);
        fuzz::check(lines == last_line, "the walk counts the lines it handled");
        fuzz::check(written == rows && rows_file.commit(), "every row is written");
    }
    return 0;
}

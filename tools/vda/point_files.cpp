// Rewriting the elements of a VDA-FS file as point sets or as single points.

#include "platform/failure.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "vda/programs.h"
#include "vda/records.h"

namespace tabulix::vda {

namespace {

constexpr int first_record_number = 1000;
constexpr int record_step = 10;

std::string coordinates(const vda_point& p)
{
    std::string text = format_coordinate(p.x);
    text += ',';
    text += format_coordinate(p.y);
    text += ',';
    text += format_coordinate(p.z);
    return text;
}

// '<prefix>P<number> = PSET / <count>,'
std::string point_set_header(const element_header& element)
{
    std::string text = element.name_prefix;
    text += 'P';
    text += std::to_string(element.number);
    text += " = PSET / ";
    text += std::to_string(element.point_count);
    text += ',';
    return text;
}

// Five blanks, then x, y, z; a comma behind all but the element's last point.
std::string point_set_point(const vda_point& point, bool last)
{
    std::string text = "     ";
    text += coordinates(point);
    if (!last)
        text += ',';
    return text;
}

// 'E<element>P<point> = POINT / x,y,z'
std::string single_point(int element, int index, const vda_point& point)
{
    std::string text = "E";
    text += std::to_string(element);
    text += 'P';
    text += std::to_string(index);
    text += " = POINT / ";
    text += coordinates(point);
    return text;
}

// Writes the records the reader gives, in the form asked for, and each point
// as a row of the table when there is one.
void convert_records(record_reader& reader, platform::text_writer& out, platform::text_writer* html, point_output form)
{
    int counter = first_record_number;
    auto write_record = [&](std::string_view text) {
        out.write(format_record(text, counter) + "\n");
        counter += record_step;
    };

    element_header element;
    int pending = 0;  // point lines of the current element still to come
    int index = 0;    // 1-based number of the current point within its element
    std::string line;
    while (reader.read(line)) {
        if (is_element_header(line)) {
            element = parse_element_header(line);
            pending = element.point_count;
            index = 0;
            if (form == point_output::point_sets) {
                write_record(point_set_header(element));
            } else if (pending == 0) {
                write_record(record_text(line));
            }
            continue;
        }
        if (pending > 0) {
            vda_point point = parse_point_line(line, element.kind);
            ++index;
            if (form == point_output::point_sets) {
                write_record(point_set_point(point, pending == 1));
            } else {
                write_record(single_point(element.number, index, point));
            }
            if (html)
                html->write(point_table_row(element.number, index, point, element.kind == element_kind::mdi));
            --pending;
            continue;
        }
        write_record(record_text(line));
        if (html && holds_point_statement(line)) {
            point_statement statement = parse_point_statement(line);
            html->write(point_table_row(statement.element, statement.point, statement.point_values, false));
        }
    }
}

}  // namespace

platform::outcome convert_point_file(const std::string& input, const std::string& output, const std::string& table,
                                     point_output form)
{
    record_reader reader;
    if (!reader.open(input))
        return platform::file_failure("cannot read", input);
    platform::text_writer out;
    if (!out.open(output))
        return platform::file_failure("cannot create", output);
    platform::text_writer html;
    const bool with_table = !table.empty();
    if (with_table) {
        if (!html.open(table)) {
            out.discard();
            return platform::file_failure("cannot create", table);
        }
        html.write(point_table_head());
    }

    convert_records(reader, out, with_table ? &html : nullptr, form);
    const bool read_failed = reader.failed();
    reader.close();
    if (read_failed) {
        out.discard();
        if (with_table)
            html.discard();
        return platform::file_failure("cannot read", input);
    }
    // The VDA-FS file and the table are put in place together, when both are whole.
    platform::output_set outputs;
    if (!out.finish(outputs)) {
        if (with_table)
            html.discard();
        return platform::file_failure("cannot write", output);
    }
    if (with_table) {
        html.write(point_table_end());
        if (!html.finish(outputs))
            return platform::file_failure("cannot write", table);
    }
    if (std::string failed; !outputs.commit(failed))
        return platform::file_failure("cannot put in place", failed);
    return {};
}

}  // namespace tabulix::vda

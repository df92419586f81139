// Feeds arbitrary bytes as a VDA-FS file through the record reader and the
// statement parsers, then through the three conversions (point sets with the
// point table, single points, one file per element) into the scratch folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "vda/programs.h"
#include "vda/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tabulix;
    using namespace tabulix::vda;
    // Comes first, so that the cut folder and the outputs of the previous input are gone before
    // files of this one are written.
    fuzz::clear_scratch_folder();
    const std::string input = fuzz::input_file(data, size, "housing.vda");

    record_reader reader;
    fuzz::check(reader.open(input), "the scratch file opens");
    std::string line;
    while (reader.read(line)) {
        fuzz::check(line.size() <= record_read_chars, "a line is at most one piece");
        fuzz::check(format_record(record_text(line), 1000).size() == 80, "a record has 80 columns");
        if (is_element_header(line)) {
            // The header parser is called just for lines that is_element_header accepts, while the
            // point parser below gets every line.
            const element_header header = parse_element_header(line);
            fuzz::check(header.number >= 0 && header.point_count >= 0, "element numbers and counts are not negative");
            (void)point_table_row(header.number, header.point_count, parse_point_line(line, header.kind),
                                  header.kind == element_kind::mdi);
        }
        // Parsed whether or not the line holds a point, so parser and formatter must cope with
        // whatever values come out of foreign text.
        const vda_point p = parse_point_line(line, element_kind::mdi);
        (void)format_coordinate(p.x);
        (void)format_coordinate(p.k);
        if (holds_point_statement(line)) {
            const point_statement s = parse_point_statement(line);
            (void)point_table_row(s.element, s.point, s.point_values, false);
        }
    }
    // read() returning false ends the loop; failed() then tells a read error from the plain end of
    // the file.
    fuzz::check(!reader.failed(), "no read error");
    reader.close();

    // The conversions return something that tests true on failure, hence the negation in these
    // checks.
    const std::string& folder = fuzz::scratch_folder();
    fuzz::check(!convert_point_file(input, folder + "group.vda", folder + "group.htm", point_output::point_sets),
                "point sets are written");
    fuzz::check(!convert_point_file(input, folder + "scatter.vda", "", point_output::single_points),
                "single points are written");
    std::string cut_folder = folder + "cut";
    // cut_into_elements is handed a folder that exists already, so the check does not depend on it
    // creating one.
    std::filesystem::create_directory(cut_folder);
    fuzz::check(!cut_into_elements(input, cut_folder), "element files are written");
    return 0;
}

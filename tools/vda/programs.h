// The work of the VDA-FS programs, over the records of records.h. Each returns
// the program's exit code: 0, or 1 when an input could not be read or an
// output not be written (then one line '<program>: cannot <what> "<file>"' on
// standard error names the file, and the outputs of the run are not left half
// written).
#pragma once

#include <string>
#include <string_view>

namespace tabulix::vda {

// What becomes of the points of the MDI and PSET elements.
enum class point_output {
    point_sets,     // every element a PSET element with the same number and count
    single_points,  // every point a POINT statement 'E<element>P<point>'
};

// Rewrites the VDA-FS file `input` into `output`, every record numbered afresh
// from 1000 in steps of 10; lines outside the elements are copied (their first
// 72 characters). When `table` is not empty, the point table of every point
// read is written to that file. `program` names the program in messages.
int convert_point_file(std::string_view program, const std::string& input, const std::string& output,
                       const std::string& table, point_output form);

// Writes every element of the VDA-FS file `input` into a complete VDA-FS file
// of its own in `folder`: '<folder><separator><input stem>_<number, 4 digits>.vda'.
int cut_into_elements(std::string_view program, const std::string& input, const std::string& folder);

// The usage message box of a VDA-FS program: caption "<program> message".
void show_usage(std::string_view program, std::string_view usage);

}  // namespace tabulix::vda

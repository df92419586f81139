// The work of the VDA-FS programs, over the records of records.h. Each gives
// back nothing when it went well, or the failure when an input could not be
// read or an output not be written ("cannot <what>" and the file; the
// program prints it as '<program>: cannot <what> "<file>"'); the outputs of
// the run are then not left half written.
#pragma once

#include <string>
#include <string_view>

#include "platform/failure.h"

namespace tabulix::vda {

// What becomes of the points of the MDI and PSET elements.
enum class point_output {
    point_sets,     // every element a PSET element with the same number and count
    single_points,  // every point a POINT statement 'E<element>P<point>'
};

// Rewrites the VDA-FS file `input` into `output`, every record numbered afresh
// from 1000 in steps of 10; lines outside the elements are copied (their first
// 72 characters). When `table` is not empty, the point table of every point
// read is written to that file.
platform::outcome convert_point_file(const std::string& input, const std::string& output, const std::string& table,
                                     point_output form);

// Writes every element of the VDA-FS file `input` into a complete VDA-FS file
// of its own in `folder`: '<folder><separator><input stem>_<number, 4 digits>.vda'.
platform::outcome cut_into_elements(const std::string& input, const std::string& folder);

// The usage message box of a VDA-FS program: caption "<program> message".
void show_usage(std::string_view program, std::string_view usage);

}  // namespace tabulix::vda

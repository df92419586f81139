// The exporters' command line: folder and file, then header lines, then the
// flag for unnumbered rows; any other count gives the defaults for all four.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/exporter.h"
#include "platform/system.h"

namespace tabulix {
namespace {

TEST(ExporterArguments, CountsTwoToFourAreRead)
{
    const struct {
        std::vector<std::string> given;
        std::string folder, file;
        int header_lines, unnumbered;
    } cases[] = {
        {{"/data/", "p.txt"}, "/data/", "p.txt", 21, 0},
        {{"/data/", "p.txt", "5"}, "/data/", "p.txt", 5, 0},
        {{"/data/", "p.txt", "0", "1"}, "/data/", "p.txt", 0, 1},
        {{"/data/", "p.txt", "x", "7x"}, "/data/", "p.txt", 0, 7},  // numbers as far as they go
        {{}, platform::default_project_folder, "nummer.txt", 21, 0},
        {{"/data/"}, platform::default_project_folder, "nummer.txt", 21, 0},
        {{"/data/", "p.txt", "5", "1", "extra"}, platform::default_project_folder, "nummer.txt", 21, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given.size() << " arguments");
        const exporter_arguments read = read_exporter_arguments(c.given);
        EXPECT_EQ(read.folder, c.folder);
        EXPECT_EQ(read.protocol_file, c.file);
        EXPECT_EQ(read.header_lines, c.header_lines);
        EXPECT_EQ(read.write_unnumbered_rows, c.unnumbered);
    }
}

}  // namespace
}  // namespace tabulix

// What header_lines of tallybook.ini changes in tallybook's results: the
// same folder of protocols tallied with the key absent and set to values
// below, between and above the protocols' measurement lines.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::read_file;
using test::run_tool;
using test::temp_folder;
using test::write_file;

TEST(TallybookHeaderLines, ChangesNoResult)
{
    // Two protocols of one part: the bundled one, whose measurement lines
    // start at line 22, and one with other values whose header is shorter.
    const std::string protocol = read_file(TABULIX_EXAMPLES_DIR "protocol.txt");
    ASSERT_FALSE(protocol.empty());
    std::string second = protocol;
    second.replace(second.find("25.012"), 6, "25.020");
    second.erase(0, second.find("Teil        :"));  // four header lines fewer

    std::string reference_table, reference_report;
    for (const char* settings : {"", "header_lines 0\r\n", "header_lines 3\r\n", "header_lines 21\r\n",
                                 "header_lines 30\r\n", "header_lines 1000\r\n", "header_lines -5\r\n"}) {
        SCOPED_TRACE(*settings ? settings : "no header_lines");
        temp_folder folder;
        write_file(folder / "a.txt", protocol);
        write_file(folder / "b.txt", second);
        write_file(folder / "tallybook.ini", settings);
        const auto run = run_tool("tallybook", {folder.path()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const std::string table = read_file(folder / "tallybook.csv");
        // The report from its table on: the lines above name the folder and the hour.
        const std::string whole_report = read_file(folder / "tallybook.htm");
        const std::string report = whole_report.substr(std::min(whole_report.find("<h2>"), whole_report.size()));
        ASSERT_NE(table.find("25,016"), std::string::npos) << table;  // both protocols were tallied
        if (reference_table.empty()) {
            reference_table = table;
            reference_report = report;
        }
        EXPECT_TRUE(table == reference_table) << table;
        EXPECT_TRUE(report == reference_report) << "the reports differ";
    }
}

}  // namespace
}  // namespace tabulix

#include <string>

#include <gtest/gtest.h>

#include "tabread/conversion.h"
#include "protocol/columns.h"
#include "protocol/walk.h"
#include "support/testsupport.h"

namespace tabulix::tabread {
namespace {

using test::layout;
using test::temp_folder;
using test::write_file;

// An angle measurement line that only the converter's freer layout accepts.
std::string free_angle_line(std::string_view number)
{
    return layout({{1, number}, {12, "1\2605'7.25"}, {67, "   45\2605'7"}});
}

TEST(TabreadProtocolNumber, FreeAngleLinesCount)
{
    temp_folder folder;
    write_file(folder / "p.txt", "  12 Kreis\n" + free_angle_line("   1") + free_angle_line("   2"));
    std::string number = "old";
    tabread_protocol_number(number, folder / "p.txt");
    EXPECT_EQ(number, "0001");
    // The library's scan does not know these lines.
    protocol_number(number, folder / "p.txt");
    EXPECT_EQ(number, "");
}

TEST(TabreadProtocolNumber, LongLinesReadInLongerPieces)
{
    // The number 17 stands before both measurement lines only when the long
    // lines are cut into pieces of 1022 (first search) and 1023 characters
    // (second search); otherwise the line before the first one reads as 0 and
    // the first measurement number is taken.
    const std::string element = "  17 Abcd\n";
    const std::string measurement7 = layout({{1, "   7"}, {13, "  10.000"}, {68, "  10.012"}});
    const std::string measurement8 = layout({{1, "   8"}, {13, "  10.000"}, {68, "  10.012"}});
    struct {
        const char* name;
        std::string protocol;
        std::string number;
    } const cases[] = {
        {"1022 in the first search", std::string(1022, 'x') + element + measurement7 + element + measurement8, "0017"},
        {"one more character", std::string(1023, 'x') + element + measurement7 + element + measurement8, "0007"},
        {"1023 in the second search", element + measurement7 + std::string(1023, 'x') + element + measurement8, "0017"},
        {"one more in the second search", element + measurement7 + std::string(1024, 'x') + element + measurement8,
         "0007"},
    };
    temp_folder folder;
    for (const auto& c : cases) {
        write_file(folder / "p.txt", c.protocol);
        std::string number;
        tabread_protocol_number(number, folder / "p.txt");
        EXPECT_EQ(number, c.number) << c.name;
    }
}

TEST(TabreadProtocolNumber, MissingFile)
{
    std::string number = "old";
    tabread_protocol_number(number, "no such file");
    EXPECT_EQ(number, "");
}

}  // namespace
}  // namespace tabulix::tabread

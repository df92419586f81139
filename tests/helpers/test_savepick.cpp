// savepick end to end, through the prompt form of the save dialog (standard
// input answers in place of the user).
#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace platform = tabulix::platform;
using tabulix::test::console;
using tabulix::test::run_tool;
using tabulix::test::temp_folder;

namespace {

constexpr char sep = platform::path_separator;

class SavePick : public ::testing::Test {
protected:
    void SetUp() override { platform::set_environment("TABULIX_SAVE_DIALOG", "prompt"); }
    void TearDown() override { platform::set_environment("TABULIX_SAVE_DIALOG", ""); }
    temp_folder dir;
    temp_folder other;
};

struct answer_case {
    std::string answer;  // what the user types; DIR stands for another folder
    std::string chosen;  // the printed path; @ stands for the initial folder, DIR as above
};

class SavePickAnswer : public SavePick, public ::testing::WithParamInterface<answer_case> {
protected:
    std::string filled(std::string text)
    {
        for (char& c : text)
            if (c == '/')
                c = sep;
        if (auto at = text.find('@'); at != std::string::npos)
            text.replace(at, 1, dir.path());
        if (auto at = text.find("DIR"); at != std::string::npos)
            text.replace(at, 3, other.path());
        return text;
    }
};

}  // namespace

TEST_P(SavePickAnswer, PrintsTheChosenPathAndEndsWithOne)
{
    const answer_case& c = GetParam();
    auto result = run_tool("savepick", {dir.path(), "txt"}, "", filled(c.answer));
    EXPECT_EQ(result.out, filled(c.chosen));
    EXPECT_EQ(result.exit_code, c.chosen.empty() ? 0 : 1);
    EXPECT_EQ(result.err.substr(0, 14), "Select *.txt: ");
}

INSTANTIATE_TEST_SUITE_P(Answers, SavePickAnswer,
                         ::testing::Values(answer_case{"report\n", "@report.txt"},  // the default extension is added
                                           answer_case{"report\r\n", "@report.txt"},
                                           answer_case{"report.csv\n", "@report.csv"},  // an extension of its own stays
                                           answer_case{"sub/report\n", "@sub/report.txt"},
                                           answer_case{"DIRreport\n",
                                                       "DIRreport.txt"},  // a full path stays where it is
                                           answer_case{"\n", ""},         // an empty answer cancels
                                           answer_case{"", ""}));         // so does the end of the input

TEST_F(SavePick, AsciiPrintsTheConsoleCodePage)
{
    auto plain = run_tool("savepick", {dir.path(), "xls"}, "", "B\xFCro\n");
    EXPECT_EQ(plain.out, dir / "B\xFCro.xls");
    auto ascii = run_tool("savepick", {dir.path(), "xls", "ascii"}, "", "B\xFCro\n");
    // Only the Windows console uses another code page than the files.
    EXPECT_EQ(ascii.out, dir / (platform::is_windows ? "B\x81ro.xls" : "B\xFCro.xls"));
    EXPECT_EQ(ascii.exit_code, 1);
    EXPECT_EQ(ascii.err.substr(0, 14), "Select *.xls: ");
    auto other_mode = run_tool("savepick", {dir.path(), "xls", "ASCII"}, "", "B\xFCro\n");
    EXPECT_EQ(other_mode.out, dir / "B\xFCro.xls");
}

TEST_F(SavePick, FewerThanTwoArgumentsPrintTheUsage)
{
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{dir.path()}}) {
        auto result = run_tool("savepick", args, "", "report\n");
        EXPECT_EQ(result.out, console("Usage: savepick Pathname Filter (without *., e.g.:\n\t\tsavepick c:\\bin txt"));
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, "");
    }
}

// Every program answers a lone -h, --help (/? on Windows) with its usage text
// on standard output and --version with the suite's version, exit code 0,
// touching no file; anything else about its arguments stays as it was.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::run_tool;
using test::temp_folder;

struct program_help {
    const char* program;
    const char* usage_start;  // how its usage text begins
};

std::vector<program_help> programs()
{
    std::vector<program_help> list = {
        {"tabcsv", "Usage: tabcsv FOLDER PROTOCOL"},
        {"tabxml", "Usage: tabxml FOLDER PROTOCOL"},
        {"tabdfq", "Usage: tabdfq FOLDER PROTOCOL"},
        {"tabqif", "Usage: tabqif FOLDER PROTOCOL"},
        {"tabxlsnew", "Usage: tabxlsnew FOLDER PROTOCOL"},
        {"tabxlsadd", "Parameterformat: [Excel-Quellfile]"},
        {"tabread", "Usage: tabread FOLDER FILE"},
        {"pathpart", "Usage: pathpart.exe [string] [number]"},
        {"oemfix", "Usage: oemfix FILE"},
        {"headerless", "Usage: headerless FOLDER"},
        {"savepick", "Usage: savepick Pathname Filter"},
        {"scriptcall", "Usage: NAME [ARGUMENTS...]"},
        {"pdfmaker", "Usage: pdfmaker CONTROLFILE"},
        {"vdagroup", "Usage: vdagroup.exe inputfile.vda"},
        {"vdascatter", "Usage: vdascatter.exe inputfile.vda"},
        {"vdacutter", "Usage: vdacutter.exe inputfile.vda"},
        {"tabulix", "Usage: tabulix [NUMBER] COMMAND"},
        {"tallybook", "usage: tallybook [--workbook]"},
        {"tabassist", "Usage: tabassist sheet|multi 0|1"},
        {"sheetcompare", "Usage: sheetcompare\n"},
    };
    if (!platform::is_windows)
        list.push_back({"xlhost", "Usage: xlhost SCRIPT"});
    return list;
}

TEST(Help, EveryProgramAnswersHelpAndVersion)
{
    std::vector<std::string> help_arguments = {"-h", "--help"};
    if (platform::is_windows)
        help_arguments.push_back("/?");
    for (const auto& p : programs()) {
        SCOPED_TRACE(p.program);
        temp_folder here;
        for (const auto& argument : help_arguments) {
            SCOPED_TRACE(argument);
            const auto run = run_tool(p.program, {argument}, here.path());
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_EQ(run.out.rfind(test::console(p.usage_start), 0), 0u) << run.out;
            EXPECT_EQ(run.err, "");
        }
        const auto run = run_tool(p.program, {"--version"}, here.path());
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, test::console(std::string(p.program) + " (tabulix) " TABULIX_VERSION "\n"));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(here.files(), std::vector<std::string>{});
    }
}

// The table above names every program the build makes, and only those.
TEST(Help, TableNamesEveryProgramOfTheSuite)
{
    std::vector<std::string> listed;
    for (const auto& p : programs())
        listed.push_back(p.program);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, test::sorted_words(TABULIX_PROGRAMS));
}

TEST(Help, VersionIsTheProjectVersion) { EXPECT_EQ(frontend::suite_version(), TABULIX_VERSION); }

// Only a lone request is one: with another argument, or in another spelling,
// the program does its usual work (here the usage text of a wrong count, or
// the defaults of tabcsv, which find no protocol).
TEST(Help, OnlyALoneRequestIsAnswered)
{
    temp_folder here;
    auto run = run_tool("pathpart", {"--help", "2"}, here.path());
    EXPECT_EQ(run.out, test::console("--help\n"));
    run = run_tool("pathpart", {"--HELP"}, here.path());
    EXPECT_EQ(run.out.rfind("Usage: pathpart.exe", 0), 0u);
    run = run_tool("tabcsv", {"-help"}, here.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("nummer.txt"), std::string::npos) << run.err;
    if (!platform::is_windows) {
        run = run_tool("tabcsv", {"/?"}, here.path());
        EXPECT_EQ(run.exit_code, 1);
    }
}

// A copy of scriptcall under another name hands --help to its script.
TEST(Help, ScriptcallCopyPassesHelpToItsScript)
{
    temp_folder folder;
    const std::string copy = folder / (platform::is_windows ? "report.exe" : "report");
    std::filesystem::copy_file(test::tool_path("scriptcall"), copy);
    test::write_file(folder / "report.sys", platform::is_windows ? "@echo script %2\r\n" : "echo script \"$2\"\n");
    platform::process_request request;
    request.arguments = {copy, "--help"};
    request.command_line = "\"" + copy + "\" --help";
    request.stdout_file = folder / "out.txt";
    EXPECT_EQ(test::start_and_wait(request), 0);
    EXPECT_EQ(test::read_file(folder / "out.txt"), test::console("script --help\n"));
}

}  // namespace
}  // namespace tabulix

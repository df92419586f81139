// scriptcall end to end: copies of the program run the scripts stored under
// their names, which record their parameters.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system.h"
#include "support/testsupport.h"

namespace platform = tabulix::platform;
using tabulix::test::crlf;
using tabulix::test::exists;
using tabulix::test::read_file;
using tabulix::test::temp_folder;
using tabulix::test::tool_path;
using tabulix::test::write_file;

namespace {

constexpr char sep = platform::path_separator;

// Writes its own path, then each parameter in brackets, to params.txt in the
// current folder.
const std::string recording_script = platform::is_windows ? crlf("@echo off\necho [%0][%1][%2][%3]>params.txt\n")
                                                          : "printf '[%s]' \"$0\" \"$@\" > params.txt\n";

class ScriptCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_temp_ = platform::environment(temp_variable);
        std::filesystem::create_directories(temp);
        platform::set_environment(temp_variable, temp);
    }
    void TearDown() override { platform::set_environment(temp_variable, old_temp_); }

    // A copy of the program under another name in the test folder.
    std::string install(const std::string& file_name)
    {
        std::string path = dir / file_name;
        std::filesystem::copy_file(tool_path("scriptcall"), path);
        return path;
    }

    struct outcome {
        int exit_code;
        std::string err;
    };
    outcome run(std::vector<std::string> arguments, const std::string& working_folder)
    {
        platform::process_request start;
        start.arguments = std::move(arguments);
        start.working_folder = working_folder;
        start.stderr_file = io / "stderr";
        start.stdout_file = io / "stdout";
        int code = tabulix::test::start_and_wait(start);
        return {code, read_file(io / "stderr")};
    }

    // What the script records: its copy's path, the program folder, the arguments.
    // (The Windows script shows three parameters, empty ones too.)
    std::string recorded(const std::string& copy, std::vector<std::string> parameters)
    {
        if (platform::is_windows)
            parameters.resize(3);
        std::string text = "[" + copy + "]";
        for (const auto& p : parameters)
            text += "[" + p + "]";
        return platform::is_windows ? text + "\r\n" : text;
    }

    const std::string temp_variable = platform::is_windows ? "TEMP" : "TMPDIR";
    temp_folder dir;
    temp_folder io;
    std::string temp = dir / "temp";
    std::string old_temp_;
};

}  // namespace

TEST_F(ScriptCall, RunsItsScriptWithTheProgramFolderAndTheArguments)
{
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    write_file(dir / "report.sys", recording_script);
    auto result = run({program, "a", "b c"}, dir.path());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    std::string copy = temp + sep + "report" + platform::batch_script_extension;
    // Windows hands the arguments on as they were written, quotes and all.
    EXPECT_EQ(read_file(dir / "params.txt"),
              recorded(copy, {dir.path(), "a", platform::is_windows ? "\"b c\"" : "b c"}));
    EXPECT_TRUE(std::filesystem::is_empty(temp));  // the copy is removed
}

TEST_F(ScriptCall, WithoutArgumentsTheFolderIsTheOnlyParameter)
{
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    write_file(dir / "report.sys", recording_script);
    EXPECT_EQ(run({program}, dir.path()).exit_code, 0);
    std::string copy = temp + sep + "report" + platform::batch_script_extension;
    EXPECT_EQ(read_file(dir / "params.txt"), recorded(copy, {dir.path()}));
}

TEST_F(ScriptCall, ScriptNamesFollowTheProgramName)
{
    // Only a lower-case ".exe" is taken off the program's name.
    for (auto [program_name, script_name, copy_name] :
         {std::tuple{"report.exe", "report.sys", "report"}, std::tuple{"REPORT.EXE", "REPORT.EXE.sys", "REPORT.EXE"}}) {
        temp_folder folder;
        std::string program = folder / program_name;
        std::filesystem::copy_file(tool_path("scriptcall"), program);
        write_file(folder / script_name, recording_script);
        EXPECT_EQ(run({program, "x"}, folder.path()).exit_code, 0) << program_name;
        EXPECT_EQ(read_file(folder / "params.txt"),
                  recorded(temp + sep + copy_name + platform::batch_script_extension, {folder.path(), "x"}))
            << program_name;
    }
}

TEST_F(ScriptCall, StartedThroughTheSearchPathTheScriptComesFromTheCurrentFolder)
{
    install(platform::is_windows ? "report.exe" : "report");
    temp_folder work;
    write_file(work / "report.sys", recording_script);
    std::string old_path = platform::environment("PATH");
    platform::set_environment("PATH", dir.path() + (platform::is_windows ? ";" : ":") + old_path);
    auto result = run({"report", "x"}, work.path());
    platform::set_environment("PATH", old_path);
    EXPECT_EQ(result.exit_code, 0);
    std::string copy = temp + sep + "report" + platform::batch_script_extension;
    EXPECT_EQ(read_file(work / "params.txt"), recorded(copy, {dir.path(), "x"}));
}

TEST_F(ScriptCall, MissingScriptEndsWithOneAndRunsNoOlderCopy)
{
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    // A copy left behind by an earlier run must not stand in for the missing script.
    std::string stale = temp + sep + "report" + platform::batch_script_extension;
    write_file(stale, recording_script);
    auto result = run({program, "a"}, dir.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(dir / "report.sys"), std::string::npos) << result.err;
    EXPECT_FALSE(exists(dir / "params.txt"));
    EXPECT_FALSE(exists(stale));
}

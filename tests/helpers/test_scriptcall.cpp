// scriptcall end to end: copies of the program run the scripts stored under
// their names, which record their parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <regex>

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

// The names in a folder, sorted.
std::vector<std::string> in_folder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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

    // What the script records: its copy's path, the program folder, the
    // arguments. The copy lies in a folder of the run's own in the temporary
    // folder and keeps the program's name: "[TEMP/NAME.PID-N.tabulix-tmp/NAME.sh]".
    // (The Windows script shows three parameters, empty ones too.)
    void expect_recorded(const std::string& record, const std::string& name, std::vector<std::string> parameters)
    {
        if (platform::is_windows)
            parameters.resize(3);
        std::string rest;
        for (const auto& p : parameters)
            rest += "[" + p + "]";
        if (platform::is_windows)
            rest += "\r\n";
        const std::string start = "[" + temp + sep + name + ".";
        const std::string copy_end = std::string(".tabulix-tmp") + sep + name + platform::batch_script_extension + "]";
        ASSERT_GT(record.size(), start.size() + copy_end.size() + rest.size()) << record;
        EXPECT_EQ(record.substr(0, start.size()), start) << record;
        EXPECT_EQ(record.substr(record.size() - rest.size()), rest) << record;
        const std::string copy = record.substr(0, record.size() - rest.size());
        EXPECT_EQ(copy.substr(copy.size() - copy_end.size()), copy_end) << record;
        // Between them the run's process id and counter.
        const std::string run = copy.substr(start.size(), copy.size() - start.size() - copy_end.size());
        EXPECT_TRUE(std::regex_match(run, std::regex("[0-9]+-[0-9]+"))) << record;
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
    // Windows hands the arguments on as they were written, quotes and all.
    expect_recorded(read_file(dir / "params.txt"), "report",
                    {dir.path(), "a", platform::is_windows ? "\"b c\"" : "b c"});
    EXPECT_TRUE(std::filesystem::is_empty(temp));  // the copy and its folder are removed
}

TEST_F(ScriptCall, WithoutArgumentsTheFolderIsTheOnlyParameter)
{
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    write_file(dir / "report.sys", recording_script);
    EXPECT_EQ(run({program}, dir.path()).exit_code, 0);
    expect_recorded(read_file(dir / "params.txt"), "report", {dir.path()});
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
        SCOPED_TRACE(program_name);
        expect_recorded(read_file(folder / "params.txt"), copy_name, {folder.path(), "x"});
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
    expect_recorded(read_file(work / "params.txt"), "report", {dir.path(), "x"});
}

TEST_F(ScriptCall, MissingScriptEndsWithOneAndRunsNoOlderCopy)
{
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    // A copy at the old fixed name (another run's, or left behind) neither
    // stands in for the missing script nor is touched.
    std::string other = temp + sep + "report" + platform::batch_script_extension;
    write_file(other, recording_script);
    auto result = run({program, "a"}, dir.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(dir / "report.sys"), std::string::npos) << result.err;
    EXPECT_FALSE(exists(dir / "params.txt"));
    EXPECT_EQ(read_file(other), recording_script);
    EXPECT_EQ(in_folder(temp), std::vector<std::string>{"report" + std::string(platform::batch_script_extension)});
}

TEST_F(ScriptCall, TemporaryFolderThatCannotTakeACopyEndsWithOne)
{
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    write_file(dir / "report.sys", recording_script);
    platform::set_environment(temp_variable, dir / "no such folder");
    auto result = run({program, "a"}, dir.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(dir / "no such folder"), std::string::npos) << result.err;
    EXPECT_FALSE(exists(dir / "params.txt"));
}

TEST_F(ScriptCall, TwentyRunsSideBySideEachRunTheirOwnCopy)
{
    // Each run prints its argument, lingers a moment, and prints the name
    // it was started under; all start at once.
    const std::string script = platform::is_windows
                                   ? crlf("@echo off\necho %2\nfor /L %%i in (1,1,300) do @rem\necho %~nx0\n")
                                   : "echo \"$2\"\nsleep 0.2\necho \"${0##*/}\"\n";
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    write_file(dir / "report.sys", script);
    constexpr int runs = 20;
    std::vector<std::unique_ptr<temp_folder>> outputs;
    std::vector<std::future<int>> started;
    for (int i = 0; i < runs; ++i) {
        outputs.push_back(std::make_unique<temp_folder>());
        platform::process_request start;
        start.arguments = {program, "run" + std::to_string(i)};
        start.working_folder = dir.path();
        start.stdout_file = *outputs.back() / "stdout";
        start.stderr_file = *outputs.back() / "stderr";
        started.push_back(std::async(std::launch::async, [start] { return tabulix::test::start_and_wait(start); }));
    }
    const std::string copy_name = std::string("report") + platform::batch_script_extension;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(started[i].get(), 0);
        EXPECT_EQ(read_file(*outputs[i] / "stderr"), "");
        EXPECT_EQ(read_file(*outputs[i] / "stdout"),
                  tabulix::test::console("run" + std::to_string(i) + "\n" + copy_name + "\n"));
    }
    outputs.clear();  // the test's own folders lie in the temporary folder too
    EXPECT_EQ(in_folder(temp), std::vector<std::string>{});
}

TEST_F(ScriptCall, ScriptWithCrLfLineEndsRuns)
{
    // Saved on Windows: every line ends with CR LF. The shell would take each
    // CR for part of its line ("sleep 0.05\r" is no time).
    const std::string script =
        platform::is_windows ? "@echo off\r\necho done> out.txt\r\n" : "sleep 0.05\r\necho done > out.txt\r\n";
    std::string program = install(platform::is_windows ? "report.exe" : "report");
    write_file(dir / "report.sys", script);
    auto result = run({program}, dir.path());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(dir / "out.txt"), platform::is_windows ? "done\r\n" : "done\n");
    EXPECT_EQ(read_file(dir / "report.sys"), script);  // the script itself stays as it is
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

TEST_F(ScriptCall, InterruptedRunRemovesItsCopyAndFolder)
{
    if (platform::is_windows)
        GTEST_SKIP() << "a console interrupt cannot be sent to one program here";
    std::string program = install("report");
    // The script says it has started, then waits to be interrupted.
    write_file(dir / "report.sys", "touch started\nsleep 3\n");
    const std::string driver =
        "\"$1\" & run=$!\n"
        "while [ ! -e started ]; do sleep 0.02; done\n"
        "kill -TERM $run\nwait $run\necho $?\n";
    write_file(io / "driver.sh", driver);
    auto result = run({"/bin/sh", io / "driver.sh", program}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(read_file(io / "stdout"), "143\n");  // ended by SIGTERM
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

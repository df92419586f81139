// Runs side by side in one folder, in-place rewrites that race, and runs cut
// short: every file under a final name is one run's complete output, and no
// temporary file stays behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "protocol/codepage.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

using test::read_file;
using test::run_result;
using test::run_tool;
using test::temp_folder;
using test::write_file;

const std::string example_protocol = read_file(std::string(TABULIX_SOURCE_DIR) + "/examples/protocol.txt");

// The example protocol with every numbered line moved up by `offset`, so that
// each variant has a protocol number of its own.
std::string protocol_variant(int offset)
{
    std::string result;
    std::size_t start = 0;
    while (start < example_protocol.size()) {
        std::size_t end = example_protocol.find('\n', start);
        end = end == std::string::npos ? example_protocol.size() : end + 1;
        std::string line = example_protocol.substr(start, end - start);
        // A number right-aligned in columns 1-4, a blank after it.
        const std::size_t first_digit = line.find_first_not_of(' ');
        if (line.size() > 5 && line[4] == ' ' && first_digit < 4 &&
            line.find_first_not_of("0123456789", first_digit) == 4) {
            const std::string number = std::to_string(std::stoi(line.substr(0, 4)) + offset);
            line.replace(0, 4, std::string(4 - std::min<std::size_t>(4, number.size()), ' ') + number);
        }
        result += line;
        start = end;
    }
    return result;
}

// Files whose names show a temporary or lock file of the suite.
std::vector<std::string> leftovers(const temp_folder& dir)
{
    std::vector<std::string> found;
    for (const std::string& name : dir.files()) {
        if (name.ends_with(".tabulix-tmp") || name.ends_with(".tabulix-lock"))
            found.push_back(name);
    }
    return found;
}

// Runs every command at once, each on a thread of its own.
struct command {
    std::string program;
    std::vector<std::string> arguments;
};
std::vector<run_result> run_at_once(const std::vector<command>& commands)
{
    std::vector<run_result> results(commands.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < commands.size(); ++i)
        threads.emplace_back([&, i] { results[i] = run_tool(commands[i].program, commands[i].arguments); });
    for (auto& t : threads)
        t.join();
    return results;
}

TEST(SideBySide, EightConversionsIntoOneFolder)
{
    temp_folder dir;
    constexpr int runs = 8;
    // tabcsv, tabxml and tabread by turns, each on a protocol of its own.
    const char* const programs[] = {"tabcsv", "tabxml", "tabread"};
    const std::map<std::string, std::pair<std::string, std::string>> outputs = {
        {"tabcsv", {"tabcsv.csv", ".csv"}}, {"tabxml", {"tabxml.xml", ".xml"}}, {"tabread", {"tabread.htm", ""}}};
    std::vector<command> commands;
    std::vector<std::string> protocols;
    for (int i = 0; i < runs; ++i) {
        const std::string name = std::string("p") + char('0' + i) + ".txt";
        protocols.push_back(protocol_variant(100 * (i + 1)));
        write_file(dir / name, protocols.back());
        commands.push_back({programs[i % 3], {dir.path(), name, "21", "0"}});
    }

    // Each run alone first: its number, its output, and the copy of that output.
    std::vector<std::string> numbers, alone;
    std::map<std::string, std::set<std::string>> possible;  // output name -> each run's complete output
    for (const command& c : commands) {
        const run_result r = run_tool(c.program, c.arguments);
        ASSERT_EQ(r.exit_code, 0) << c.program << ": " << r.err;
        numbers.push_back(r.out);
        const std::string output = outputs.at(c.program).first;
        alone.push_back(read_file(dir / output));
        possible[output].insert(alone.back());
    }
    // (tabread prints what it found in the protocol, and makes no copies.)
    std::set<std::string> copied_numbers;
    for (int i = 0; i < runs; ++i) {
        if (commands[i].program != "tabread") {
            ASSERT_TRUE(copied_numbers.insert(numbers[i]).second) << "the protocols need numbers of their own";
        }
    }

    for (int round = 0; round < 20; ++round) {
        for (const std::string& name : dir.files()) {
            if (!name.starts_with("p"))
                std::filesystem::remove(std::filesystem::path(dir / name));
        }
        const auto results = run_at_once(commands);
        for (int i = 0; i < runs; ++i) {
            const command& c = commands[static_cast<std::size_t>(i)];
            SCOPED_TRACE("round " + std::to_string(round) + ", run " + std::to_string(i) + " (" + c.program + ")");
            EXPECT_EQ(results[i].exit_code, 0) << results[i].err;
            EXPECT_EQ(results[i].out, numbers[i]);
            const auto& [output, extension] = outputs.at(c.program);
            EXPECT_TRUE(possible[output].count(read_file(dir / output))) << output << " is no run's complete output";
            if (!extension.empty()) {
                EXPECT_EQ(read_file(dir / (numbers[i] + ".txt")), protocols[i]);
                EXPECT_EQ(read_file(dir / (numbers[i] + extension)), alone[i]);
            }
        }
        ASSERT_EQ(leftovers(dir), std::vector<std::string>{});
    }
}

// Two runs that rewrite one file in place take turns: the second converts the
// first one's result.
struct race_case {
    const char* name;
    const char* program;
    const char* file;
    bool folder_argument;
    std::string content;
    std::string result;  // after both runs
};

std::string twice_converted()
{
    std::string once, twice;
    oem_to_ansi(once, "Pr\201fung \204\224\201 \370\r\n");
    oem_to_ansi(twice, once);
    return twice;
}

class Race : public ::testing::TestWithParam<race_case> {};

TEST_P(Race, EndsWithOneCompleteResult)
{
    const race_case& c = GetParam();
    for (int round = 0; round < 20; ++round) {
        temp_folder dir;
        write_file(dir / c.file, c.content);
        const std::string argument = c.folder_argument ? dir.path() : dir / c.file;
        const auto results = run_at_once({{c.program, {argument}}, {c.program, {argument}}});
        for (const auto& r : results) {
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_EQ(r.err, "");
        }
        ASSERT_EQ(read_file(dir / c.file), c.result) << "round " << round;
        ASSERT_EQ(dir.files(), std::vector<std::string>{c.file});
    }
}

INSTANTIATE_TEST_SUITE_P(InPlace, Race,
                         ::testing::Values(
                             // Converting twice is not converting once: a lost turn would show.
                             race_case{"oemfix", "oemfix", "list.txt", false, "Pr\201fung \204\224\201 \370\r\n",
                                       twice_converted()},
                             race_case{"headerless", "headerless", "tallybook.ini", true,
                                       "row_header 1 Kopf\r\nvalue 2 Ist\r\n", "row_header\t0\r\nvalue 2 Ist\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Starts a program without waiting for it.
pid_t start(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{test::tool_path(program)};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int wait_for(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    return status;
}

// A protocol large enough that a run takes a while (about 16 MB).
std::string large_protocol()
{
    std::string body = example_protocol.substr(example_protocol.find("\n   1 "));
    std::string text = example_protocol;
    while (text.size() < (std::size_t{16} << 20))
        text += body;
    return text;
}

TEST(Interrupted, LeavesNoTemporaryFileAndTheOldOutputWhole)
{
    temp_folder dir;
    write_file(dir / "big.txt", large_protocol());
    // The complete output and copies of an uninterrupted run.
    const run_result whole = run_tool("tabcsv", {dir.path(), "big.txt", "21", "0"});
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const std::string table = read_file(dir / "tabcsv.csv");
    const std::string copy = whole.out + ".csv";
    ASSERT_EQ(read_file(dir / copy), table);
    auto start_time = std::chrono::steady_clock::now();
    ASSERT_EQ(run_tool("tabcsv", {dir.path(), "big.txt", "21", "0"}).exit_code, 0);
    const auto run_time = std::chrono::steady_clock::now() - start_time;

    std::mt19937 random(17);
    int cut_short = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        write_file(dir / "tabcsv.csv", "old table\r\n");
        std::filesystem::remove(std::filesystem::path(dir / copy));
        const pid_t pid = start("tabcsv", {dir.path(), "big.txt", "21", "0"});
        ASSERT_GT(pid, 0);
        const auto delay = std::uniform_int_distribution<long long>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(run_time).count())(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill(pid, SIGTERM);
        const int status = wait_for(pid);
        if (WIFSIGNALED(status)) {
            ++cut_short;
            EXPECT_EQ(WTERMSIG(status), SIGTERM);  // ends as interrupted
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        const std::string now = read_file(dir / "tabcsv.csv");
        EXPECT_TRUE(now == "old table\r\n" || now == table) << "a table that is neither the old nor a whole new one";
        if (test::exists(dir / copy)) {
            EXPECT_EQ(read_file(dir / copy), table);
        }
        ASSERT_EQ(leftovers(dir), std::vector<std::string>{});
    }
    EXPECT_GT(cut_short, 0) << "no run was interrupted";
    std::printf("%d of 20 runs interrupted midway\n", cut_short);
}

TEST(Interrupted, AKilledRunsLeftoverTripsNoLaterRun)
{
    temp_folder dir;
    write_file(dir / "big.txt", large_protocol());
    const run_result whole = run_tool("tabcsv", {dir.path(), "big.txt", "21", "0"});
    ASSERT_EQ(whole.exit_code, 0);
    const std::string table = read_file(dir / "tabcsv.csv");
    // Killed without a chance to clean up, until a run left a temporary file.
    std::vector<std::string> left;
    for (int attempt = 0; attempt < 20 && left.empty(); ++attempt) {
        const pid_t pid = start("tabcsv", {dir.path(), "big.txt", "21", "0"});
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + 5 * attempt));
        kill(pid, SIGKILL);
        wait_for(pid);
        left = leftovers(dir);
    }
    if (left.empty())
        GTEST_SKIP() << "no killed run left a temporary file";
    EXPECT_TRUE(std::regex_match(left[0], std::regex(R"(tabcsv\.csv\.[0-9]+-[0-9]+\.tabulix-tmp)"))) << left[0];
    // The leftover is neither taken for the table nor in the way of a later run.
    EXPECT_EQ(read_file(dir / "tabcsv.csv"), table);
    const run_result later = run_tool("tabcsv", {dir.path(), "big.txt", "21", "0"});
    EXPECT_EQ(later.exit_code, 0) << later.err;
    EXPECT_EQ(read_file(dir / "tabcsv.csv"), table);
    EXPECT_EQ(leftovers(dir), left);
}
#endif

}  // namespace
}  // namespace tabulix

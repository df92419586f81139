/*
 * Gives the tests files, folders and child processes to work with. A temp_folder makes a uniquely
 * named directory and removes it when it goes out of scope; run_tool uses one of its own for the
 * three standard streams, starts the program through start_and_wait and hands back exit code and
 * texts. Program paths are derived from the folder of the running test program, so the layout of
 * the build folders must stay as suite_folder expects it.
 */
#include "support/testsupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "platform/textfile.h"

namespace fs = std::filesystem;

namespace tabulix::test {

std::string read_file(const std::string& path)
{
    std::string bytes;
    // The result is not looked at, so a missing and an empty file read alike; a test that has to
    // tell them apart uses exists().
    platform::read_file_binary(path, bytes);
    return bytes;
}

void write_file(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// Expects bare line feeds: a "\r\n" in the text would become "\r\r\n".
std::string crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string console(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += platform::console_line_end;
        else
            out += c;
    }
    return out;
}

temp_folder::temp_folder()
{
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
        fs::path p = base / ("tabulix-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::error_code ec;
        // False when the name is already taken, for instance by another test process with the same
        // stamp; the next round then tries the next counter value.
        if (fs::create_directory(p, ec)) {
            path_ = p.string();
            break;
        }
        if (attempt > 100)
            throw std::runtime_error("cannot create a temporary folder");
    }
    if (path_.back() != platform::path_separator)
        path_ += platform::path_separator;
}

temp_folder::~temp_folder()
{
    // Errors go into ec throughout, because an exception leaving a destructor would end the test
    // program.
    std::error_code ec;
    // Give back write permission that a test may have taken away.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator above visits only what is inside, so the folder itself needs its own call.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::vector<std::string> temp_folder::files() const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(path_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string suite_folder()
{
    std::string folder = platform::program_folder();  // .../test-bin/
    // Without its last separator .../test-bin is cut back to .../, and bin is added there.
    folder.pop_back();
    folder.resize(folder.find_last_of(platform::path_separator) + 1);
    return folder + "bin" + platform::path_separator;
}

std::string tool_path(const std::string& name) { return suite_folder() + name + (platform::is_windows ? ".exe" : ""); }

std::string stand_in_path(const std::string& name)
{
    return platform::program_folder() + name + (platform::is_windows ? ".exe" : "");
}

int start_and_wait(const platform::process_request& request)
{
    int code = platform::run_and_wait(request);
    for (int retry = 0; platform::is_windows && code == -1 && retry < 2; ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        code = platform::run_and_wait(request);
    }
    return code;
}

run_result run_tool(const std::string& name, const std::vector<std::string>& args, const std::string& working_folder,
                    const std::string& stdin_text)
{
    // Apart from the working folder, so the stream files do not turn up in a test's files() list.
    // They are read before io is destroyed on return.
    temp_folder io;
    write_file(io / "stdin", stdin_text);
    platform::process_request request;
    request.arguments.push_back(tool_path(name));
    request.arguments.insert(request.arguments.end(), args.begin(), args.end());
    request.working_folder = working_folder;
    request.stdin_file = io / "stdin";
    request.stdout_file = io / "stdout";
    request.stderr_file = io / "stderr";
    run_result result;
    result.exit_code = start_and_wait(request);
    result.out = read_file(io / "stdout");
    result.err = read_file(io / "stderr");
    return result;
}

std::vector<std::string> sorted_words(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
        // For the last word find gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    std::sort(words.begin(), words.end());
    return words;
}

namespace {

// GTEST_SKIP contains a return without a value and so needs a void function. It leaves only this
// helper, which lets has_reader go on and return false.
void mark_skipped(const std::string& why) { GTEST_SKIP() << why; }

}  // namespace

bool has_reader(const std::string& path)
{
    if (platform::is_windows)
        mark_skipped("the outside reader " + path + " runs on Linux only");
    else if (!platform::file_exists(path))
        mark_skipped(path + " is not installed (scripts/install-deps test installs it)");
    else
        return true;
    return false;
}

}  // namespace tabulix::test

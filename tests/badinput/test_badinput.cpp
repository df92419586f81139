// The bad-input matrix: every program run end to end on inputs a user can get
// wrong. Each program either does its normal work or fails cleanly: exit code
// 1, one line on standard error naming the file, and no file written, changed
// or left behind. Programs that rewrite a file in place never lose it.
//
// The table below gives, for each program, its command line (with
// placeholders), its input file and the outcome expected for every input case;
// the test runs the cross product.
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "protocol/codepage.h"
#include "support/testsupport.h"

namespace tabulix {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using test::read_file;
using test::temp_folder;
using test::write_file;

// ---------------------------------------------------------------------------
// Input cases

enum input_case {
    missing_file,       // the input does not exist
    unreadable_file,    // the input exists but may not be read
    folder_as_file,     // a folder stands where the input file is expected
    unwritable_folder,  // the output folder may not be written
    folder_as_output,   // a folder stands where the first output file goes
    empty_file,
    binary_file,        // NUL bytes and every other byte value
    long_line,          // one line of 10 MB
    odd_names,          // folder and file names with blanks and umlauts
    case_count
};

constexpr std::array<const char*, case_count> case_names = {
    "missing_file", "unreadable_file", "folder_as_file", "unwritable_folder", "folder_as_output",
    "empty_file",   "binary_file",     "long_line",      "odd_names"};

enum class outcome {
    none,          // the case does not apply to the program
    fails_input,   // exit 1, one line on stderr naming the input, nothing written
    fails_output,  // exit 1, one line on stderr naming the output, nothing written
    keeps,         // exit 0, no message, nothing written (the program's own rule)
    runs,          // exit 0, no message, outputs written, no temporary file left
};

// ---------------------------------------------------------------------------
// Inputs

std::string example(const char* name)
{
    return read_file(std::string(TABULIX_SOURCE_DIR) + "/examples/" + name);
}

std::string protocol_text() { return example("protocol.txt"); }
std::string vda_text() { return example("part.vda"); }
std::string oem_text() { return "Pr\x81" "fung \x84\x94\x81 \xF8\r\nzweite Zeile\n"; }
std::string tallybook_text() { return "row_header 1 Kopfzeile\r\nvalue 2 Istwert\r\n"; }

// Every byte value but the end-of-text mark Ctrl-Z, NUL bytes among them.
std::string binary_bytes()
{
    std::string bytes = "MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0"s;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            if (b != 0x1A)
                bytes += static_cast<char>((b * 7 + round) % 256 == 0x1A ? 0 : (b * 7 + round) % 256);
    return bytes + "\0\0\r\n\0"s;
}

// One line of 10 MB: words, numbers and blanks, then a line end.
std::string long_line_text()
{
    const std::string_view piece = "   1 X        25.000   0.050  -0.050 Kreis \xE4 ";
    std::string text;
    text.reserve((10u << 20) + 2);
    while (text.size() + piece.size() <= (10u << 20))
        text += piece;
    text.resize(10u << 20, 'x');
    return text + "\r\n";
}

// A text file as the suite reads it: the text ends at a Ctrl-Z, and every line
// end is written back as CR LF (a lone CR stays).
std::string as_rewritten_text(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            text += '\r';
        text += bytes[i];
    }
    return text;
}

std::string oemfix_result(std::string_view before)
{
    std::string text = as_rewritten_text(before);
    oem_to_ansi(text, text);
    return text;
}

std::string headerless_result(std::string_view before)
{
    std::string text = as_rewritten_text(before);
    const std::string_view header = "row_header 1 Kopfzeile\r\n";
    if (text.starts_with(header))
        text.replace(0, header.size(), "row_header\t0\r\n");
    return text;
}

// ---------------------------------------------------------------------------
// The programs

struct program_entry {
    const char* program;
    // Placeholders: {dir} the working folder (ending with the separator),
    // {input} the input's file name, {stem} that name without its extension.
    std::vector<std::string> arguments;
    const char* input_name;
    std::string (*normal_input)();
    const char* output_folder;        // sub folder of {dir} created for the outputs; "" = {dir}
    const char* first_output;         // relative to {dir}: the output made a folder, named when writing fails
    std::vector<std::string> outputs;  // relative to {dir}: written from a normal input
    std::array<outcome, case_count> outcomes;
    std::string (*in_place)(std::string_view before) = nullptr;  // rewrites its input into this
    const char* standard_output = nullptr;  // the exact output of a run, when it is fixed
    bool runtime_arguments = false;  // arguments split by the C runtime, not by the suite's token rules
};

constexpr outcome F_in = outcome::fails_input, F_out = outcome::fails_output, K = outcome::keeps,
                  R = outcome::runs, NA = outcome::none;

//                    missing unread folder unwrit outfold empty binary long  names
const program_entry programs[] = {
    {"tabcsv", {"{dir}", "{input}"}, "protocol.txt", protocol_text, "", "tabcsv.csv",
     {"tabcsv.csv", "0001.txt", "0001.csv"},
     {F_in, F_in, F_in, F_out, F_out, R, R, R, R}, nullptr, nullptr, true},
    {"oemfix", {"{dir}{input}"}, "list.txt", oem_text, "", "{input}NEW", {"{input}"},
     {F_in, F_in, F_in, F_out, F_out, R, R, R, R}, oemfix_result},
    {"headerless", {"{dir}"}, "tallybook.ini", tallybook_text, "", "tabulix_ini", {"tallybook.ini"},
     {K, K, K, F_out, F_out, R, R, R, R}, headerless_result},
    {"pathpart", {"{dir}{input}", "2"}, "protocol.txt", protocol_text, "", "", {},
     {R, NA, NA, NA, NA, NA, NA, NA, R}, nullptr, "{input}\n"},
    {"vdagroup", {"{dir}{input}", "{dir}out.vda", "{dir}out.htm"}, "part.vda", vda_text, "", "out.vda",
     {"out.vda", "out.htm"},
     {F_in, F_in, F_in, F_out, F_out, R, R, R, R}},
    {"vdascatter", {"{dir}{input}", "{dir}out.vda", "{dir}out.htm"}, "part.vda", vda_text, "", "out.vda",
     {"out.vda", "out.htm"},
     {F_in, F_in, F_in, F_out, F_out, R, R, R, R}},
    {"vdacutter", {"{dir}{input}", "{dir}parts"}, "part.vda", vda_text, "parts", "parts/{stem}_0001.vda",
     {"parts/{stem}_0001.vda", "parts/{stem}_0002.vda", "parts/{stem}_0003.vda"},
     {F_in, F_in, F_in, F_out, F_out, R, R, R, R}},
};

struct matrix_row {
    const program_entry* entry;
    input_case input;
    outcome expected;
};

std::vector<matrix_row> matrix_rows()
{
    std::vector<matrix_row> rows;
    for (const program_entry& entry : programs)
        for (int c = 0; c < case_count; ++c)
            if (entry.outcomes[static_cast<std::size_t>(c)] != outcome::none)
                rows.push_back({&entry, static_cast<input_case>(c), entry.outcomes[static_cast<std::size_t>(c)]});
    return rows;
}

// ---------------------------------------------------------------------------
// Running a row

// Names with blanks and umlauts, in the file system's encoding: UTF-8 on
// Linux, the ANSI code page on Windows.
const std::string umlaut_a = platform::is_windows ? "\xE4" : "\xC3\xA4";
const std::string umlaut_u = platform::is_windows ? "\xFC" : "\xC3\xBC";

std::string replace_all(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct placeholders {
    std::string dir, input, stem;

    std::string expand(const std::string& pattern) const
    {
        return replace_all(replace_all(replace_all(pattern, "{dir}", dir), "{input}", input), "{stem}", stem);
    }
    // A path relative to {dir}, written with '/', as a full path.
    std::string path(const std::string& relative) const
    {
        return dir + replace_all(expand(relative), "/", std::string(1, platform::path_separator));
    }
};

// Every file under a folder with its content (folders with a mark). Paths are
// kept as path objects: their narrow text is not the one the programs use on
// every platform.
std::map<fs::path, std::string> snapshot(const std::string& folder)
{
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder))) {
        std::string& content = files[entry.path()];
        if (entry.is_directory()) {
            content = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

bool can_read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char c;
    return in && (in.read(&c, 1) || in.eof());
}

bool can_write_in(const std::string& folder)
{
    const std::string probe = folder + "probe";
    write_file(probe, "x");
    const bool writable = test::exists(probe);
    platform::remove_file(probe);
    return writable;
}

void remove_write_permission(const std::string& path)
{
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// The command line of a program, each argument in double quotes when it holds
// a blank. A program that takes its arguments from the C runtime reads a
// backslash before a double quote as an escaped quote, so its arguments have
// such backslashes doubled.
std::string command_line(const std::string& program, const std::vector<std::string>& arguments, bool runtime_rules)
{
    std::string line = program;
    for (const std::string& argument : arguments) {
        line += ' ';
        if (!argument.empty() && argument.find_first_of(" \t") == std::string::npos) {
            line += argument;
            continue;
        }
        std::string quoted = argument;
        if (runtime_rules)
            quoted.append(quoted.size() - quoted.find_last_not_of('\\') - 1, '\\');
        line += '"' + quoted + '"';
    }
    return line;
}

// Runs the program with its standard streams in files; a program that does not
// end within the limit fails the whole test program at once (it would
// otherwise wait for ever).
test::run_result run_with_limit(const program_entry& entry, const std::vector<std::string>& arguments,
                                const std::string& working_folder)
{
    temp_folder io;
    write_file(io / "stdin", "");
    platform::process_request request;
    request.arguments.push_back(test::tool_path(entry.program));
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    if (platform::is_windows)
        request.command_line = command_line(request.arguments[0], arguments, entry.runtime_arguments);
    request.working_folder = working_folder;
    request.stdin_file = io / "stdin";
    request.stdout_file = io / "stdout";
    request.stderr_file = io / "stderr";
    auto run = std::async(std::launch::async, [&] { return platform::run_and_wait(request); });
    if (run.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not end within 3 minutes\n", entry.program);
        std::fflush(stderr);
        std::_Exit(1);
    }
    test::run_result result;
    result.exit_code = run.get();
    result.out = read_file(io / "stdout");
    result.err = read_file(io / "stderr");
    return result;
}

// The one line a failure writes: the text without its line end holds no
// further line end.
bool is_one_line(const std::string& text)
{
    std::string_view line = text;
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    else if (line.ends_with('\n'))
        line.remove_suffix(1);
    else
        return false;
    return !line.empty() && line.find('\n') == std::string_view::npos;
}

bool is_temporary(const fs::path& path)
{
    const std::string name = path.filename().string();
    return name.ends_with(".tabulix-tmp") || name.ends_with("NEW") || name == "tabulix_ini";
}

void PrintTo(const matrix_row& row, std::ostream* os)
{
    *os << row.entry->program << " on " << case_names[row.input];
}

class BadInput : public ::testing::TestWithParam<matrix_row> {};

TEST_P(BadInput, EndsCleanly)
{
    const matrix_row& row = GetParam();
    const program_entry& entry = *row.entry;
    temp_folder base;
    temp_folder cwd;  // the programs run here; nothing may appear in it

    placeholders names{base.path(), entry.input_name, ""};
    if (row.input == odd_names) {
        names.dir = base / ("Mess daten " + umlaut_a) + platform::path_separator;
        fs::create_directory(names.dir);
        const std::string name = entry.input_name;
        if (std::string_view(entry.program) != "headerless")  // its file name is fixed
            names.input = "Pr" + umlaut_u + "f " + name;
    }
    names.stem = names.input.substr(0, names.input.rfind('.'));
    const std::string input_path = names.dir + names.input;
    const std::string output_folder = names.path(entry.output_folder);
    if (*entry.output_folder)
        fs::create_directory(output_folder);

    switch (row.input) {
    case missing_file:
        break;
    case folder_as_file:
        fs::create_directory(input_path);
        break;
    case empty_file:
        write_file(input_path, "");
        break;
    case binary_file:
        write_file(input_path, binary_bytes());
        break;
    case long_line:
        write_file(input_path, long_line_text());
        break;
    default:
        write_file(input_path, entry.normal_input());
        break;
    }
    if (row.input == unreadable_file) {
        fs::permissions(input_path, fs::perms::none);
        if (can_read(input_path))
            GTEST_SKIP() << "files stay readable for this user";
    }
    if (row.input == folder_as_output)
        fs::create_directories(names.path(entry.first_output));
    if (row.input == unwritable_folder) {
        remove_write_permission(output_folder);
        if (can_write_in(output_folder + platform::path_separator))
            GTEST_SKIP() << "folders stay writable for this user";
    }

    const auto before = snapshot(base.path());
    std::vector<std::string> arguments;
    for (const std::string& pattern : entry.arguments)
        arguments.push_back(names.expand(pattern));
    const auto r = run_with_limit(entry, arguments, cwd.path());
    const auto after = snapshot(base.path());

    EXPECT_TRUE(cwd.files().empty()) << "files written in the current folder";
    switch (row.expected) {
    case outcome::fails_input:
    case outcome::fails_output: {
        const std::string named = row.expected == outcome::fails_input ? input_path : names.path(entry.first_output);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(is_one_line(r.err)) << r.err;
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err << " does not name " << named;
        EXPECT_TRUE(before == after) << "files were written or changed";
        break;
    }
    case outcome::keeps:
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(before == after) << "files were written or changed";
        break;
    case outcome::runs:
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        if (entry.standard_output) {
            std::string expected = names.expand(entry.standard_output);
            if (platform::console_is_oem)
                ansi_to_oem(expected, expected);
            EXPECT_EQ(r.out, test::console(expected));
        }
        for (const auto& [path, content] : after)
            EXPECT_FALSE(is_temporary(path)) << path << " left behind";
        if (entry.in_place) {
            const fs::path input(input_path);
            ASSERT_TRUE(before.count(input) && after.count(input));
            EXPECT_TRUE(after.at(input) == entry.in_place(before.at(input))) << "the rewritten file differs";
        }
        if (row.input == odd_names) {
            for (const std::string& output : entry.outputs)
                EXPECT_TRUE(after.count(fs::path(names.path(output)))) << names.path(output) << " was not written";
        }
        break;
    case outcome::none:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, BadInput, ::testing::ValuesIn(matrix_rows()), [](const auto& info) {
    return std::string(info.param.entry->program) + "_" + case_names[info.param.input];
});

}  // namespace
}  // namespace tabulix

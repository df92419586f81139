// The bad-input matrix: every program run end to end on inputs a user can get
// wrong. Each program either does its normal work or fails cleanly: exit code
// 1, one line on standard error naming the file, and no file written, changed
// or left behind. Programs that rewrite a file in place never lose it.
//
// The table below gives, for each program, its command line (with
// placeholders), its input and the outcome expected for every input case; the
// test runs the cross product.
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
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
    binary_file,  // NUL bytes and every other byte value
    long_line,    // one line of 10 MB
    odd_names,    // folder and file names with blanks and umlauts
    case_count
};

constexpr std::array<const char*, case_count> case_names = {"missing_file",      "unreadable_file",  "folder_as_file",
                                                            "unwritable_folder", "folder_as_output", "empty_file",
                                                            "binary_file",       "long_line",        "odd_names"};

// The cases whose content is bad (rather than the file's place or name).
bool is_content_case(input_case c) { return c == empty_file || c == binary_file || c == long_line; }

// Whether a text is exactly one line (defined with the checks below).
bool is_one_line(const std::string& text);

enum class outcome {
    none,          // the case does not apply to the program
    fails_input,   // exit 1, one line on stderr naming the input, nothing written
    fails_output,  // exit 1, one line on stderr naming the first output, nothing written
    keeps,         // exit 0, no message, nothing written (the program's own rule)
    runs,          // the program's normal work: exit 0, no message, no temporary file left
};

// ---------------------------------------------------------------------------
// Inputs

std::string example(const char* name) { return read_file(std::string(TABULIX_SOURCE_DIR) + "/examples/" + name); }

// Every byte value but the end-of-text mark Ctrl-Z, NUL bytes among them.
std::string binary_bytes()
{
    std::string bytes = "MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0"s;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) {
            const int value = (b * 7 + round) % 256;
            bytes += static_cast<char>(value == 0x1A ? 0 : value);
        }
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

// A text file as the suite reads and writes it: the text ends at a Ctrl-Z, and
// every line end is written as CR LF (a lone CR stays).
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

// Placeholders of the table: {dir} the working folder (ending with the
// separator), {input} the input's name, {stem} that name without its
// extension, {aux} a folder outside the working folder (ending with the
// separator), {bat} the name ending of batch scripts.
struct placeholders {
    std::string dir, input, stem, aux;

    std::string expand(const std::string& pattern) const
    {
        std::string text = replace_all(pattern, "{dir}", dir);
        text = replace_all(text, "{input}", input);
        text = replace_all(text, "{stem}", stem);
        text = replace_all(text, "{aux}", aux);
        return replace_all(text, "{bat}", platform::batch_script_extension);
    }
    // A path relative to {dir}, written with '/', as a full path.
    std::string path(const std::string& relative) const
    {
        return dir + replace_all(expand(relative), "/", std::string(1, platform::path_separator));
    }
};

struct program_entry {
    const char* label;                   // names the rows
    const char* program;                 // the built program
    std::vector<std::string> arguments;  // with placeholders
    const char* input;                   // the input in {dir}
    std::string normal_input = {};       // its content, with placeholders
    std::array<outcome, case_count> outcomes;

    const char* output_folder = "";  // sub folder of {dir} created for the outputs; "" = {dir}
    const char* first_output = "";   // relative to {dir}: made a folder, named when it cannot be written
    const char* first_in_folder =
        nullptr;  // relative to {dir}: named when the folder is unwritable, if not the first output
    std::vector<std::string> outputs = {};  // relative to {dir}: written from a normal input
    const char* result_file = nullptr;      // relative to {dir}: a file whose content follows from the input ...
    std::string (*result_of)(std::string_view input) = nullptr;  // ... like this
    const char* standard_output = nullptr;                       // the exact output of a run, when it is fixed
    std::string standard_input = {};                             // with placeholders
    bool content_on_standard_input = false;                      // the bad contents go to standard input
    bool input_is_folder = false;
    bool fixed_name = false;            // the input's name is the program's own: no blanks and umlauts in it
    bool consumes_input = false;        // the program deletes its input once it has read it
    bool number_on_failure = false;     // a failure still prints the protocol number
    bool notes_missing_number = false;  // bad contents hold no protocol number: one line says so
    std::vector<std::pair<const char*, const char*>> environment = {};  // with placeholders
    std::function<void(const placeholders&)> prepare = {};              // sets up more files, once the input is there
    std::function<void(const placeholders&)> cleanup = {};  // undoes what prepare set up outside the folders
    const char* run_as = nullptr;                           // the program runs as a copy of this name in {dir}
    std::function<void(const test::run_result&, input_case, const placeholders&)> check_run = {};  // its normal work
    bool on_windows = true;          // the rows run in the Windows build too
    bool junk_on_windows = true;     // ... the binary and long-line rows too
    bool umlauts_on_windows = true;  // ... and names with umlauts (else blanks alone)
};

constexpr outcome F_in = outcome::fails_input, F_out = outcome::fails_output, K = outcome::keeps, R = outcome::runs,
                  NA = outcome::none;

const char* const temp_variable = platform::is_windows ? "TEMP" : "TMPDIR";

// The registry of FreePDF for pdfmaker: Ghostscript is the stand-in converter;
// the port program FreePDF's start command leads to does not exist. On Linux
// it is the registry file {aux}registry.reg; on Windows the system registry,
// filled by "reg import" (and emptied again by remove_freepdf_registry).
const std::string freepdf_removals = "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\shbox]\r\n[-HKEY_CLASSES_ROOT\\FreePDF]\r\n\r\n";

void import_registry(const placeholders& names, const std::string& keys)
{
    write_file(names.aux + "import.reg", "REGEDIT4\r\n\r\n" + freepdf_removals + keys);
    platform::process_request request;
    request.arguments = {"reg", "import", names.aux + "import.reg"};
    request.stdout_file = names.aux + "reg.out";
    request.stderr_file = names.aux + "reg.err";
    ASSERT_EQ(platform::run_and_wait(request), 0) << read_file(names.aux + "reg.err");
}

void install_freepdf_registry(const placeholders& names)
{
    std::string gs = test::stand_in_path("fake_gs");
    gs = replace_all(gs, "\\", "\\\\");
    const std::string keys = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\shbox\\FreePdfXP]\r\n\"gswin32c\"=\"" + gs +
                             "\"\r\n\r\n[HKEY_CLASSES_ROOT\\FreePDF\\shell\\open\\command]\r\n@=\"" +
                             replace_all(names.aux, "\\", "\\\\") + "nothing" + (platform::is_windows ? "\\\\" : "/") +
                             "FreePDF.exe\"\r\n";
    if (platform::is_windows)
        import_registry(names, keys);
    else
        write_file(names.aux + "registry.reg", "REGEDIT4\r\n\r\n" + keys);
}

void remove_freepdf_registry(const placeholders& names)
{
    if (platform::is_windows)
        import_registry(names, "");
}

const std::string print_job = "%!PS-Adobe-3.0\r\n%%Title: draft\r\nshowpage\r\n";

// savepick's normal work: the answer is a path in the initial folder, and exit
// code 1 says that one was chosen; no answer is a cancel.
void check_savepick(const test::run_result& r, input_case c, const placeholders& names)
{
    EXPECT_EQ(r.err.substr(0, 14), "Select *.txt: ");
    if (c == empty_file) {
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, "");
        return;
    }
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out.substr(0, names.dir.size() + names.input.size()), names.dir + names.input);
}

// scriptcall's normal work: the script ran (what it says is its own) and its
// copy is gone.
void check_scriptcall(const test::run_result& r, input_case c, const placeholders& names)
{
    EXPECT_EQ(r.exit_code, 0);
    if (!is_content_case(c)) {
        EXPECT_EQ(r.out, test::console("script ran\n"));
    }
    EXPECT_TRUE(fs::is_empty(fs::path(names.path("tmp"))));
}

// The launcher's normal work: it ends, whether its command could start or not
// (the command interpreter may say why not).
void check_launcher(const test::run_result& r, input_case, const placeholders&)
{
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
}

void make_executable(const placeholders& names)
{
    std::error_code ec;
    fs::permissions(fs::path(names.dir + names.input), fs::perms::owner_exec | fs::perms::group_exec,
                    fs::perm_options::add, ec);
}

void copy_template(const std::string& to) { write_file(to, example("template.xlsx")); }

// The workbook scripts tabxlsnew and tabxlsadd hand to the workbook host.
const std::string new_workbook_script =
    "Option Explicit\r\nDim app, book, sheet\r\nSet app = WScript.CreateObject(\"Excel.Application\")\r\n"
    "Set book = app.Workbooks.Add\r\nSet sheet = book.Sheets(1)\r\nsheet.Cells(1, 1).Value = \"Pr\374fung\"\r\n"
    "book.SaveAs(\"{dir}book.xlsx\")\r\nbook.Close\r\napp.Quit\r\n";
const std::string template_script =
    "Option Explicit\r\nDim app, book, sheet\r\nSet app = WScript.CreateObject(\"Excel.Application\")\r\n"
    "Set book = app.Workbooks.Open(\"{dir}{input}\")\r\nSet sheet = book.Sheets(\"Messwerte\")\r\n"
    "sheet.Cells(5, 2).Value = -10.012\r\nbook.Save\r\nbook.Close\r\napp.Quit\r\n";

// Where no spreadsheet program runs the workbook scripts (Windows here), a
// stand-in host saves the new workbook of a script and leaves a template
// copy as it is (SCRIPT_CAPTURE=save: it keeps no copy of the script).
const char* const script_host = platform::is_windows ? "{aux}host" : "";
const char* const script_host_mode = platform::is_windows ? "save" : "";
void install_script_host(const placeholders& names)
{
    if (platform::is_windows)
        fs::copy_file(fs::path(test::stand_in_path("script_capture")), fs::path(names.aux + "host.exe"));
}

// What the exporters of workbooks leave: the workbook and its numbered copies.
std::vector<std::string> workbook_outputs(const char* workbook) { return {workbook, "0001.txt", "0001.xls"}; }

// tallybook's normal work: the folder with the protocol gives the statistics;
// a folder that holds none (the input missing or a folder, or its content no
// protocol) ends with one line that names the folder, and nothing written.
void check_tallybook(const test::run_result& r, input_case c, const placeholders& names)
{
    if (c == odd_names) {
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        return;
    }
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, test::console("tallybook: no protocol in the folder " + names.dir + "\n"));
    EXPECT_FALSE(test::exists(names.dir + "tallybook.csv"));
    EXPECT_FALSE(test::exists(names.dir + "tallybook.htm"));
}

//                                missing unread folder unwrit outfold empty binary long names
const program_entry programs[] = {
    {.label = "tabcsv",
     .program = "tabcsv",
     .arguments = {"{dir}", "{input}"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "tabcsv.csv",
     .outputs = {"tabcsv.csv", "0001.txt", "0001.csv"},
     .notes_missing_number = true},
    {.label = "tabxml",
     .program = "tabxml",
     .arguments = {"{dir}", "{input}"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "tabxml.xml",
     .outputs = {"tabxml.xml", "0001.txt", "0001.xml"},
     .notes_missing_number = true},
    {.label = "tabdfq",
     .program = "tabdfq",
     .arguments = {"{dir}", "{input}"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "tabdfq.dfq",
     .outputs = {"tabdfq.dfq", "0001.txt", "0001.dfq"},
     .notes_missing_number = true},
    {.label = "tabqif",
     .program = "tabqif",
     .arguments = {"{dir}", "{input}"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "tabqif.qif",
     .outputs = {"tabqif.qif", "0001.txt", "0001.qif"},
     .notes_missing_number = true},
    {.label = "tabxlsnew",
     .program = "tabxlsnew",
     .arguments = {"{dir}", "{input}"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "qv2xls.vbs",
     .outputs = workbook_outputs("qv2xls.xls"),
     .notes_missing_number = true,
     .environment = {{"TABULIX_SCRIPT_HOST", script_host}, {"SCRIPT_CAPTURE", script_host_mode}},
     .prepare = install_script_host},
    {.label = "tabxlsadd",
     .program = "tabxlsadd",
     .arguments = {"{aux}vorlage.xlsx", "Messwerte", "{dir}", "{input}", "21", "0"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "qv2xls.vbs",
     .outputs = workbook_outputs("qv2excel.xls"),
     .notes_missing_number = true,
     .environment = {{"TABULIX_SCRIPT_HOST", script_host}, {"SCRIPT_CAPTURE", script_host_mode}},
     .prepare =
         [](const placeholders& names) {
             install_script_host(names);
             copy_template(names.aux + "vorlage.xlsx");
         }},
    // The template workbook as the bad input: a workbook the workbook host
    // cannot read is not written, a failure that names the copy. (The
    // Windows stand-in host does not read it.)
    {.label = "tabxlsadd_workbook",
     .program = "tabxlsadd",
     .arguments = {"{dir}{input}", "Messwerte", "{dir}", "protocol.txt", "21", "0"},
     .input = "vorlage.xlsx",
     .normal_input = example("template.xlsx"),
     .outcomes = platform::is_windows ? std::array{F_in, F_in, F_in, F_out, F_out, R, R, R, R}
                                      : std::array{F_in, F_in, F_in, F_out, F_out, F_out, F_out, F_out, R},
     .first_output = "qv2excel.xls",
     .first_in_folder = "qv2xls.vbs",
     .outputs = workbook_outputs("qv2excel.xls"),
     .environment = {{"TABULIX_SCRIPT_HOST", script_host}, {"SCRIPT_CAPTURE", script_host_mode}},
     .prepare =
         [](const placeholders& names) {
             install_script_host(names);
             write_file(names.dir + "protocol.txt", example("protocol.txt"));
         }},
    {.label = "tabread",
     .program = "tabread",
     .arguments = {"{dir}", "{input}", "3", "0"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "tabread.htm",
     .outputs = {"tabread.htm"},
     .number_on_failure = true,
     .notes_missing_number = true},
    {.label = "tabread_settings",
     .program = "tabread",
     .arguments = {"{dir}", "protocol.txt", "3", "1", "{dir}{input}"},
     .input = "tabulix.ini",
     .normal_input = example("tabulix.ini"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "tabread.htm",
     .outputs = {"tabread.htm"},
     .number_on_failure = true,
     .prepare = [](const placeholders& names) { write_file(names.dir + "protocol.txt", example("protocol.txt")); }},
    {.label = "xlhost",
     .program = "xlhost",
     .arguments = {"{dir}{input}"},
     .input = "script.vbs",
     .normal_input = new_workbook_script,
     // A script the host does not understand is a failure of its input.
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, F_in, F_in, R},
     .first_output = "book.xlsx",
     .outputs = {"book.xlsx"},
     .on_windows = false},
    {.label = "xlhost_workbook",
     .program = "xlhost",
     .arguments = {"{dir}script.vbs"},
     .input = "vorlage.xlsx",
     .normal_input = example("template.xlsx"),
     .outcomes = {F_in, F_in, F_in, F_out, NA, F_in, F_in, F_in, R},
     .first_output = "{input}",
     .outputs = {"{input}"},
     .prepare = [](const placeholders& names) { write_file(names.dir + "script.vbs", names.expand(template_script)); },
     .on_windows = false},
    // The cells to gather of the folder's workbooks; without the settings file
    // (or with a folder in its place) they are asked for.
    {.label = "sheetcompare",
     .program = "sheetcompare",
     .arguments = {},
     .input = "sheetcompare.ini",
     .normal_input = "cell Messwerte!A5 Teil\r\n",
     .outcomes = {R, F_in, R, F_out, F_out, F_in, F_in, F_in, R},
     .first_output = "sheetcompare.csv",
     .outputs = {"sheetcompare.csv", "sheetcompare.htm"},
     .standard_input = "Messwerte!A5\n",
     .fixed_name = true,
     .prepare = [](const placeholders& names) { write_file(names.dir + "book.xlsx", example("template.xlsx")); },
     .on_windows = false},
    // The Express Wizard on answers from standard input: a protocol it cannot
    // find is asked again until the input ends (nothing done); the converter's
    // failure is its one line, and the wizard's exit code 1.
    {.label = "tabassist",
     .program = "tabassist",
     .arguments = {"sheet", "0"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {R, R, R, R, R, R, R, R, R},
     .first_output = "qv2xls.xls",
     .outputs = {"qv2xls.xls"},
     .standard_input = "{dir}{input}\n1\n\n",
     .environment = {{"XDG_CONFIG_HOME", "{aux}"}, {"TABULIX_OPEN_WITH", "none"}},
     .check_run =
         [](const test::run_result& r, input_case c, const placeholders& names) {
             const bool asked_again = c == missing_file || c == folder_as_file;
             const bool converter_fails = c == unreadable_file || c == unwritable_folder || c == folder_as_output;
             EXPECT_EQ(r.exit_code, converter_fails ? 1 : 0) << r.out;
             if (asked_again) {
                 EXPECT_NE(r.out.find("No file " + names.dir + names.input + "."), std::string::npos) << r.out;
             }
             if (converter_fails || is_content_case(c)) {
                 EXPECT_TRUE(is_one_line(r.err)) << r.err;
             } else {
                 EXPECT_EQ(r.err, "");
             }
         },
     .on_windows = false},
    {.label = "oemfix",
     .program = "oemfix",
     .arguments = {"{dir}{input}"},
     .input = "list.txt",
     .normal_input = "Pr\201fung \204\224\201 \370\r\nzweite Zeile\n",
     // The temporary file's name is the run's own: no folder can stand in its way.
     .outcomes = {F_in, F_in, F_in, F_out, NA, R, R, R, R},
     .first_output = "{input}",
     .result_file = "{input}",
     .result_of = oemfix_result},
    {.label = "headerless",
     .program = "headerless",
     .arguments = {"{dir}"},
     .input = "tallybook.ini",
     .normal_input = "row_header 1 Kopfzeile\r\nvalue 2 Istwert\r\n",
     // Without a settings file to read there is nothing to do.
     .outcomes = {K, K, K, F_out, NA, R, R, R, R},
     .first_output = "tallybook.ini",
     .result_file = "tallybook.ini",
     .result_of = headerless_result,
     .fixed_name = true},
    {.label = "pathpart",
     .program = "pathpart",
     .arguments = {"{dir}{input}", "2"},
     .input = "protocol.txt",
     .normal_input = "x",
     .outcomes = {R, NA, NA, NA, NA, NA, NA, NA, R},
     .standard_output = "{input}\n"},
    {.label = "pdfmaker",
     .program = "pdfmaker",
     .arguments = {"{dir}{input}"},
     .input = "job.ctl",
     .normal_input = "1 0 \"{dir}out.pdf\"\r\n",
     // Without a readable control file the job goes to FreePDF under a fixed name.
     .outcomes = {R, R, R, F_out, F_out, R, R, R, R},
     .first_output = "~tmpfile.ps",
     .outputs = {"~tmpfile.ps", "0001.pdf"},
     .standard_input = print_job,
     .consumes_input = true,
     .environment = {{"TABULIX_REGISTRY", "{aux}registry.reg"}, {"TABULIX_MESSAGE_BOX", "stderr"}},
     .prepare = install_freepdf_registry,
     .cleanup = remove_freepdf_registry},
    // The print job on standard input as the bad input.
    {.label = "pdfmaker_job",
     .program = "pdfmaker",
     .arguments = {"{dir}job.ctl"},
     .input = "job.ps",
     .normal_input = print_job,
     .outcomes = {NA, NA, NA, NA, NA, R, R, R, NA},
     .result_file = "~tmpfile.ps",
     .result_of = as_rewritten_text,
     .content_on_standard_input = true,
     .environment = {{"TABULIX_REGISTRY", "{aux}registry.reg"}, {"TABULIX_MESSAGE_BOX", "stderr"}},
     .prepare =
         [](const placeholders& names) {
             install_freepdf_registry(names);
             write_file(names.dir + "job.ctl", "1 0 \"" + names.dir + "out.pdf\"\r\n");
         },
     .cleanup = remove_freepdf_registry},
    // The protocols' folder: a protocol that cannot be read is skipped and
    // reported (its own test makes one); here the folder's other cases.
    {.label = "tallybook",
     .program = "tallybook",
     .arguments = {"{dir}"},
     .input = "protocol.txt",
     .normal_input = example("protocol.txt"),
     .outcomes = {R, NA, R, F_out, F_out, R, R, R, R},
     .first_output = "tallybook.csv",
     .outputs = {"tallybook.csv", "tallybook.htm"},
     .check_run = check_tallybook},
    // The initial folder as the input, the answer on standard input.
    {.label = "savepick",
     .program = "savepick",
     .arguments = {"{dir}{input}", "txt"},
     .input = "Berichte",
     .outcomes = {R, NA, NA, NA, NA, R, R, R, R},
     .standard_input = "Bericht " + umlaut_u + "ber\n",
     .content_on_standard_input = true,
     .input_is_folder = true,
     .environment = {{"TABULIX_SAVE_DIALOG", "prompt"}},
     .check_run = check_savepick},
    // The stored script beside a copy of the program as the input. (Wine's
    // command interpreter does not come to an end on a binary script. The
    // command for the interpreter is converted to the OEM code page, which
    // no longer names a copy or folder with an umlaut in the ANSI code page.)
    {.label = "scriptcall",
     .program = "scriptcall",
     .arguments = {},
     .input = "report.sys",
     .normal_input = platform::is_windows ? "@echo script ran\r\n" : "echo script ran\n",
     // The copy lies in a folder whose name is the run's own: no folder can
     // stand in its way; an unwritable temporary folder is named.
     .outcomes = {F_in, F_in, F_in, F_out, NA, R, R, R, R},
     .output_folder = "tmp",
     .first_output = "tmp/{stem}{bat}",
     .first_in_folder = "tmp",
     .environment = {{temp_variable, "{dir}tmp"}},
     .run_as = "{stem}",
     .check_run = check_scriptcall,
     .junk_on_windows = false,
     .umlauts_on_windows = false},
    // Launcher mode: the numbered program, which may be missing.
    {.label = "tabulix",
     .program = "tabulix",
     .arguments = {"7", "{bat}", "{dir}x.txt"},
     .input = "0007{bat}",
     .normal_input =
         platform::is_windows ? "@echo ran> \"%~dp0ran.txt\"\r\n" : "#!/bin/sh\necho ran > \"${0%/*}/ran.txt\"\n",
     .outcomes = {R, NA, NA, NA, NA, NA, NA, NA, R},
     .outputs = {"ran.txt"},
     .fixed_name = true,
     .prepare = make_executable,
     .check_run = check_launcher},
    {.label = "vdagroup",
     .program = "vdagroup",
     .arguments = {"{dir}{input}", "{dir}out.vda", "{dir}out.htm"},
     .input = "housing.vda",
     .normal_input = example("housing.vda"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "out.vda",
     .outputs = {"out.vda", "out.htm"}},
    {.label = "vdascatter",
     .program = "vdascatter",
     .arguments = {"{dir}{input}", "{dir}out.vda", "{dir}out.htm"},
     .input = "housing.vda",
     .normal_input = example("housing.vda"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .first_output = "out.vda",
     .outputs = {"out.vda", "out.htm"}},
    {.label = "vdacutter",
     .program = "vdacutter",
     .arguments = {"{dir}{input}", "{dir}parts"},
     .input = "housing.vda",
     .normal_input = example("housing.vda"),
     .outcomes = {F_in, F_in, F_in, F_out, F_out, R, R, R, R},
     .output_folder = "parts",
     .first_output = "parts/{stem}_0001.vda",
     .outputs = {"parts/{stem}_0001.vda", "parts/{stem}_0002.vda", "parts/{stem}_0003.vda"}},
};

struct matrix_row {
    const program_entry* entry;
    input_case input;
    outcome expected;
};

std::vector<matrix_row> matrix_rows()
{
    std::vector<matrix_row> rows;
    for (const program_entry& entry : programs) {
        if (platform::is_windows && !entry.on_windows)
            continue;
        for (int c = 0; c < case_count; ++c) {
            if (platform::is_windows && !entry.junk_on_windows && (c == binary_file || c == long_line))
                continue;
            const outcome expected = entry.outcomes[static_cast<std::size_t>(c)];
            if (expected != outcome::none)
                rows.push_back({&entry, static_cast<input_case>(c), expected});
        }
    }
    return rows;
}

void PrintTo(const matrix_row& row, std::ostream* os) { *os << row.entry->label << " on " << case_names[row.input]; }

// ---------------------------------------------------------------------------
// Running a row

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
// a blank (the suite's token rules know no escapes).
std::string command_line(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string line = program.find(' ') == std::string::npos ? program : '"' + program + '"';
    for (const std::string& argument : arguments) {
        line += ' ';
        if (!argument.empty() && argument.find_first_of(" \t") == std::string::npos) {
            line += argument;
            continue;
        }
        line += '"' + argument + '"';
    }
    return line;
}

// Sets environment variables for the programs a test starts.
class scoped_environment {
public:
    void set(const std::string& name, const std::string& value)
    {
        saved_.emplace_back(name, platform::environment(name));
        platform::set_environment(name, value);
    }
    ~scoped_environment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            platform::set_environment(it->first, it->second);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Runs the program with its standard streams in files; a program that does not
// end within the limit fails the whole test program at once (it would otherwise
// wait for ever).
test::run_result run_with_limit(const std::string& program, const program_entry& entry,
                                const std::vector<std::string>& arguments, const std::string& working_folder,
                                const std::string& standard_input, const temp_folder& io)
{
    write_file(io / "stdin", standard_input);
    platform::process_request request;
    request.arguments.push_back(program);
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    if (platform::is_windows)
        request.command_line = command_line(program, arguments);
    request.working_folder = working_folder;
    request.stdin_file = io / "stdin";
    request.stdout_file = io / "stdout";
    request.stderr_file = io / "stderr";
    auto run = std::async(std::launch::async, [&] { return test::start_and_wait(request); });
    if (run.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not end within 3 minutes\n", entry.label);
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
    return name.ends_with(".tabulix-tmp") || name.ends_with(".tabulix-lock") || name == "qv2xls.vbs";
}

class BadInput : public ::testing::TestWithParam<matrix_row> {};

TEST_P(BadInput, EndsCleanly)
{
    const matrix_row& row = GetParam();
    const program_entry& entry = *row.entry;
    temp_folder base;
    temp_folder aux;
    temp_folder io;  // the standard streams

    placeholders names{base.path(), "", "", aux.path()};
    names.input = names.expand(entry.input);
    if (row.input == odd_names) {
        const bool umlauts = !platform::is_windows || entry.umlauts_on_windows;
        names.dir = base / ("Mess daten " + (umlauts ? umlaut_a : "ae")) + platform::path_separator;
        fs::create_directory(fs::path(names.dir));
        if (!entry.fixed_name)
            names.input = "Pr" + (umlauts ? umlaut_u : "ue") + "f " + names.input;
    }
    names.stem = names.input.substr(0, names.input.rfind('.'));
    const std::string input_path = names.dir + names.input;
    const std::string output_folder = names.path(entry.output_folder);
    if (*entry.output_folder)
        fs::create_directory(fs::path(output_folder));
    std::string program = test::tool_path(entry.program);
    if (entry.run_as) {
        const std::string copy = names.dir + names.expand(entry.run_as) + (platform::is_windows ? ".exe" : "");
        fs::copy_file(fs::path(program), fs::path(copy));
        program = copy;
    }
    // The content the case gives, and where it goes.
    std::string content = names.expand(entry.normal_input);
    if (row.input == empty_file)
        content.clear();
    else if (row.input == binary_file)
        content = binary_bytes();
    else if (row.input == long_line)
        content = long_line_text();
    std::string standard_input = names.expand(entry.standard_input);
    if (entry.content_on_standard_input && is_content_case(row.input)) {
        standard_input = std::move(content);
        content = names.expand(entry.normal_input);
    }
    if (row.input == folder_as_file || (entry.input_is_folder && row.input != missing_file))
        fs::create_directory(fs::path(input_path));
    else if (row.input != missing_file)
        write_file(input_path, content);
    if (entry.prepare)
        entry.prepare(names);
    struct at_end {
        const program_entry& entry;
        const placeholders& names;
        ~at_end()
        {
            if (entry.cleanup)
                entry.cleanup(names);
        }
    } const cleanup{entry, names};

    if (row.input == unreadable_file) {
        fs::permissions(fs::path(input_path), fs::perms::none);
        if (can_read(input_path))
            GTEST_SKIP() << "files stay readable for this user";
    }
    if (row.input == folder_as_output)
        fs::create_directories(fs::path(names.path(entry.first_output)));
    if (row.input == unwritable_folder) {
        remove_write_permission(output_folder);
        if (can_write_in(output_folder + platform::path_separator))
            GTEST_SKIP() << "folders stay writable for this user";
    }

    scoped_environment environment;
    for (const auto& [name, value] : entry.environment)
        environment.set(name, names.expand(value));
    std::vector<std::string> arguments;
    for (const std::string& pattern : entry.arguments)
        arguments.push_back(names.expand(pattern));

    auto before = snapshot(base.path());
    const auto r = run_with_limit(program, entry, arguments, names.dir, standard_input, io);
    auto after = snapshot(base.path());
    if (entry.consumes_input) {
        before.erase(fs::path(input_path));
        after.erase(fs::path(input_path));
    }

    switch (row.expected) {
    case outcome::fails_input:
    case outcome::fails_output: {
        const char* output =
            row.input == unwritable_folder && entry.first_in_folder ? entry.first_in_folder : entry.first_output;
        const std::string named = row.expected == outcome::fails_input ? input_path : names.path(output);
        EXPECT_EQ(r.exit_code, 1);
        if (entry.number_on_failure)
            EXPECT_TRUE(r.out.empty() || is_one_line(r.out)) << r.out;
        else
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
        if (entry.check_run) {
            entry.check_run(r, row.input, names);
        } else if (entry.notes_missing_number && is_content_case(row.input) && r.out.empty()) {
            // No number printed (tabread may still find a job number in junk):
            // one line says why.
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_TRUE(is_one_line(r.err)) << r.err;
            EXPECT_NE(r.err.find(": no protocol number in " + input_path), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_EQ(r.err, "");
        }
        if (entry.standard_output) {
            std::string expected = names.expand(entry.standard_output);
            if (platform::console_is_oem)
                ansi_to_oem(expected, expected);
            EXPECT_EQ(r.out, test::console(expected));
        }
        for (const auto& [path, ignored] : after)
            EXPECT_FALSE(is_temporary(path)) << path << " left behind";
        if (entry.result_file) {
            const fs::path result(names.path(entry.result_file));
            const std::string& input = entry.content_on_standard_input ? standard_input : content;
            ASSERT_TRUE(after.count(result)) << names.path(entry.result_file) << " was not written";
            EXPECT_TRUE(after.at(result) == entry.result_of(input)) << "the content of the result differs";
        }
        if (row.input == odd_names) {
            for (const std::string& output : entry.outputs)
                EXPECT_TRUE(after.count(fs::path(names.path(output)))) << names.path(output) << " was not written";
        }
        break;
    case outcome::none: break;
    }
}

// The matrix has rows for every program of the suite (the build's list) and
// runs no program that is not one, but for the stand-ins it starts.
TEST(BadInputMatrix, CoversEveryProgramOfTheSuite)
{
    std::vector<std::string> covered;
    for (const program_entry& entry : programs)
        if (std::find(covered.begin(), covered.end(), entry.program) == covered.end())
            covered.push_back(entry.program);
    std::erase_if(covered, [](const std::string& p) { return p == "fake_gs" || p == "script_capture"; });
    std::sort(covered.begin(), covered.end());
    if (platform::is_windows)  // the workbook host is built on Linux only: its rows run there
        std::erase(covered, std::string("xlhost"));
    std::vector<std::string> suite = test::sorted_words(TABULIX_PROGRAMS);
    EXPECT_EQ(covered, suite);
}

INSTANTIATE_TEST_SUITE_P(Matrix, BadInput, ::testing::ValuesIn(matrix_rows()), [](const auto& info) {
    return std::string(info.param.entry->label) + "_" + case_names[info.param.input];
});

// ---------------------------------------------------------------------------
// A full disk: a small file system filled up to a few kilobytes, then each
// program writes more than fits. It fails as on a bad output (exit 1, one line
// naming the file), the previous output stays whole, and no temporary file is
// left. Linux as root only: the test mounts a tmpfs of its own.

struct full_disk_case {
    const char* label;
    const char* program;
    std::vector<std::string> arguments;  // {dir}: the full folder, with a separator
    const char* output;                  // the output that does not fit, named by the message
};

// A protocol of about 300 KB: its outputs are larger than the room left.
std::string large_protocol()
{
    const std::string whole = example("protocol.txt");
    const std::string body = whole.substr(whole.find("\n   1 "));
    std::string text = whole;
    while (text.size() < 300000)
        text += body;
    return text;
}

class FullDisk : public ::testing::TestWithParam<full_disk_case> {};

TEST_P(FullDisk, FailsAndKeepsThePreviousOutput)
{
    if (platform::is_windows)
        GTEST_SKIP() << "no small file system to fill under Windows";
    const full_disk_case& c = GetParam();
    temp_folder mount_point;
    const std::string dir = mount_point.path();
    platform::process_request mount;
    mount.arguments = {"mount", "-t", "tmpfs", "-o", "size=2m", "tabulix-full", dir};
    mount.stdout_file = mount.stderr_file = "/dev/null";
    if (platform::run_and_wait(mount) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs (the full-disk rows need root)";
    struct unmount {
        std::string dir;
        ~unmount()
        {
            platform::process_request request;
            request.arguments = {"umount", dir};
            platform::run_and_wait(request);
        }
    } const at_end{dir};

    const std::string protocol = large_protocol();
    write_file(dir + "protocol.txt", protocol);
    std::string oem_text;
    for (int i = 0; oem_text.size() < 300000; ++i)
        oem_text += "Pr\201fung " + std::to_string(i) + " \204\224\201\r\n";
    write_file(dir + "list.txt", oem_text);
    std::string settings = "row_header 1 Kopfzeile\r\n";
    for (int i = 0; settings.size() < 300000; ++i)
        settings += "value " + std::to_string(i) + " Istwert\r\n";
    write_file(dir + "tallybook.ini", settings);
    if (c.output != "list.txt"s && c.output != "tallybook.ini"s)
        write_file(dir + std::string(c.output), "previous output\r\n");
    // Fill the rest but 8 KB.
    {
        std::FILE* filler = std::fopen((dir + "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string chunk(4096, 'f');
        long written = 0;
        while (std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size() && std::fflush(filler) == 0)
            written += 4096;
        std::fclose(filler);
        fs::resize_file(fs::path(dir + "filler"), static_cast<std::uintmax_t>(written > 8192 ? written - 8192 : 0));
    }

    std::vector<std::string> arguments;
    for (std::string a : c.arguments) {
        if (a.starts_with("{dir}"))
            a = dir + a.substr(5);
        arguments.push_back(a);
    }
    const auto before = snapshot(dir);
    const auto r = test::run_tool(c.program, arguments);
    const auto after = snapshot(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(is_one_line(r.err)) << r.err;
    EXPECT_NE(r.err.find(dir + c.output), std::string::npos) << r.err << " does not name " << c.output;
    EXPECT_TRUE(before == after) << "files were written or changed";
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, FullDisk,
    ::testing::Values(full_disk_case{"tabcsv", "tabcsv", {"{dir}", "protocol.txt", "21", "0"}, "tabcsv.csv"},
                      full_disk_case{"tabxml", "tabxml", {"{dir}", "protocol.txt", "21", "0"}, "tabxml.xml"},
                      full_disk_case{"tabqif", "tabqif", {"{dir}", "protocol.txt"}, "tabqif.qif"},
                      full_disk_case{"tabread", "tabread", {"{dir}", "protocol.txt", "3", "0"}, "tabread.htm"},
                      full_disk_case{"oemfix", "oemfix", {"{dir}list.txt"}, "list.txt"},
                      full_disk_case{"headerless", "headerless", {"{dir}"}, "tallybook.ini"}),
    [](const auto& info) { return std::string(info.param.label) + "_full_disk"; });

}  // namespace
}  // namespace tabulix

// pdfmaker end to end: a stand-in converter records how it was started; the
// registry (a .reg file, or the system registry filled by "reg import") names it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/registry.h"
#include "platform/system.h"
#include "support/testsupport.h"

namespace platform = tabulix::platform;
using tabulix::test::console;
using tabulix::test::crlf;
using tabulix::test::exists;
using tabulix::test::read_file;
using tabulix::test::run_tool;
using tabulix::test::stand_in_path;
using tabulix::test::temp_folder;
using tabulix::test::write_file;

namespace {

constexpr char sep = platform::path_separator;
const std::string settings_key = "SOFTWARE\\shbox\\FreePdfXP";
const std::string settings_key_32 = "SOFTWARE\\Wow6432Node\\shbox\\FreePdfXP";
const std::string job_text = "%!PS-Adobe-3.0\n%%Title: job\n%%Title: second\nshowpage\n";

std::string reg_escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Sets an environment variable for the length of a test.
class scoped_environment {
public:
    scoped_environment(std::string name, const std::string& value)
        : name_(std::move(name)), old_(platform::environment(name_))
    {
        platform::set_environment(name_, value);
    }
    ~scoped_environment() { platform::set_environment(name_, old_); }

private:
    std::string name_;
    std::string old_;
};

class PdfMaker : public ::testing::Test {
protected:
    void TearDown() override { clear_registry(); }

    // FreePDF's registry entries: its settings key (under `key`, empty for none)
    // naming `ghostscript`, and its start command (when `with_start_command`),
    // whose program lies in the folder that holds the stand-in port program.
    // FreePDF's registry entries: its settings key (under `key`, empty for none)
    // naming `ghostscript`, and its start command (when `with_start_command`),
    // whose program lies in the folder that holds the stand-in port program.
    void install_registry(const std::string& key, const std::string& ghostscript, bool with_start_command)
    {
        std::string text = "REGEDIT4\n\n";
        if (!key.empty())
            text += "[HKEY_LOCAL_MACHINE\\" + key + "]\n\"gswin32c\"=\"" + reg_escaped(ghostscript) +
                    "\"\n\"Desktop\"=\"old\"\n\n";
        if (with_start_command) {
            std::filesystem::create_directories(freepdf_folder);
            std::filesystem::copy_file(stand_in_path("fake_gs"), freepdf_folder + sep + "fpRedMon.exe");
            text += "[HKEY_CLASSES_ROOT\\FreePDF\\shell\\open\\command]\n@=\"" +
                    reg_escaped("\"" + freepdf_folder + sep + "FreePDF.exe\" \"%1\"") + "\"\n\n";
        }
        if (platform::is_windows)
            ASSERT_EQ(import_registry(removals + text.substr(10)), 0);
        else
            write_file(regdir / "registry.reg", crlf(text));
    }

    // Windows: the keys of FreePDF go (one start of "reg" for all of them).
    void clear_registry()
    {
        if (platform::is_windows)
            import_registry(removals);
    }

    int import_registry(const std::string& text)
    {
        write_file(regdir / "import.reg", crlf(text));
        return reg({"import", regdir / "import.reg"});
    }

    const std::string removals =
        "REGEDIT4\n\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\shbox]\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\shbox]\n"
        "[-HKEY_CLASSES_ROOT\\FreePDF]\n\n";

    int reg(std::vector<std::string> arguments)
    {
        platform::process_request run;
        run.arguments = {"reg"};
        run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
        run.stdout_file = regdir / "reg.out";
        run.stderr_file = regdir / "reg.err";
        return tabulix::test::start_and_wait(run);
    }

    std::string setting(const std::string& name)
    {
        std::string value;
        for (const auto& key : {settings_key, settings_key_32}) {
            if (!platform::registry_key_exists(platform::registry_root::local_machine, key))
                continue;
            if (platform::registry_read_string(platform::registry_root::local_machine, key, name, value))
                return value;
            return "<missing>";
        }
        return "<no key>";
    }

    // The converter's record of one start of Ghostscript (the stand-in unless named).
    std::string ghostscript_record(const std::string& pdf, const std::string& job, std::string gs = "")
    {
        if (gs.empty())
            gs = stand_in_path("fake_gs");
        if (platform::is_windows)
            return "command line: " + quoted(gs) + " -sDEVICE=pdfwrite -o " + quoted(pdf) + " " + quoted(job) +
                   "\nargument: -sDEVICE=pdfwrite\nargument: -o\nargument: " + pdf + "\nargument: " + job + "\n";
        return "command line: " + gs + " -sDEVICE=pdfwrite -o " + pdf + " " + job +
               "\nargument: -sDEVICE=pdfwrite\nargument: -o\nargument: " + pdf + "\nargument: " + job + "\n";
    }

    // The port program's record: how it was started and FreePDF's settings then.
    std::string port_record(const std::string& job, const std::string& desktop)
    {
        std::string port = freepdf_folder + sep + "fpRedMon.exe";
        std::string start = platform::is_windows ? quoted(port) + " " + quoted(job) : port + " " + job;
        return "command line: " + start + "\nargument: " + job + "\nDesktop=" + desktop +
               "\nADefault=desktop\nDesktopCaption=Create PDF\nAPol=disablesaveas disableemail disablemultidoc\n";
    }

    static std::string quoted(const std::string& path)
    {
        return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
    }

    void expect_settings_reset()
    {
        EXPECT_EQ(setting("Desktop"), "");
        EXPECT_EQ(setting("ADefault"), "");
        EXPECT_EQ(setting("APol"), "");
        EXPECT_EQ(setting("DesktopCaption"), "<missing>");
    }

    temp_folder dir;
    temp_folder regdir;  // the registry file, outside the folder the tool works in
    std::string freepdf_folder = regdir / "Free PDF";
    scoped_environment registry_file{"TABULIX_REGISTRY", regdir / "registry.reg"};
    scoped_environment message_box{"TABULIX_MESSAGE_BOX", "stderr"};
    scoped_environment log{"FAKE_CONVERTER_LOG", regdir / "converter.log"};
};

}  // namespace

TEST_F(PdfMaker, GhostscriptWritesTheNumberedPdfAndTheTitleNamesIt)
{
    install_registry(settings_key, stand_in_path("fake_gs"), true);
    std::filesystem::create_directories(dir / "out dir");
    write_file(dir / "job.ctl", "7 0 \"" + (dir / "out dir") + sep + "name.pdf\" ignored\r\n");

    // The job is read as text: CR LF and LF end lines alike, Ctrl-Z ends the input.
    auto result = run_tool("pdfmaker", {dir / "job.ctl"}, "",
                           "%!PS-Adobe-3.0\r\n%%Title: job\n%%Title: second\r\nshowpage\n\x1Ajunk\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    std::string pdf = (dir / "out dir") + sep + "0007.pdf";
    EXPECT_EQ(read_file(regdir / "converter.log"), ghostscript_record(pdf, dir / "~tmpfile.ps"));
    EXPECT_EQ(read_file(pdf), "%PDF-1.4 stand-in\n");
    EXPECT_EQ(read_file(dir / "~tmpfile.ps"), crlf("%!PS-Adobe-3.0\n%%Title: 0007\n%%Title: second\nshowpage\n"));
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"out dir", "~tmpfile.ps"}));  // control file deleted
}

struct control_case {
    std::string line;   // the control line; DIR stands for the test folder, / for the separator
    bool ghostscript;   // which converter runs
    std::string pdf;    // the PDF handed to Ghostscript, or the folder FreePDF is told (DIR...)
    std::string title;  // the title the print job gets
};

class ControlLine : public PdfMaker, public ::testing::WithParamInterface<control_case> {
protected:
    std::string filled(std::string text)
    {
        for (char& c : text)
            if (c == '/')
                c = sep;
        if (auto at = text.find("DIR"); at != std::string::npos)
            text.replace(at, 3, dir.path());
        return text;
    }
};

TEST_P(ControlLine, ChoosesTheConverterAndThePdf)
{
    const control_case& c = GetParam();
    install_registry(settings_key, stand_in_path("fake_gs"), true);
    write_file(dir / "job.ctl", filled(c.line));

    auto result = run_tool("pdfmaker", {dir / "job.ctl"}, "", "%%Title: job\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(dir / "~tmpfile.ps"), crlf("%%Title: " + c.title + "\n"));
    EXPECT_FALSE(exists(dir / "job.ctl"));
    if (c.ghostscript) {
        EXPECT_EQ(read_file(regdir / "converter.log"), ghostscript_record(filled(c.pdf), dir / "~tmpfile.ps"));
    } else {
        EXPECT_EQ(read_file(regdir / "converter.log"), port_record(dir / "~tmpfile.ps", filled(c.pdf)));
        expect_settings_reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ControlLine,
                         ::testing::Values(
                             // A number beyond 9999 leaves the path as it is.
                             control_case{"10000 0 \"DIRx.pdf\"\n", true, "DIRx.pdf", "x"},
                             // An unquoted path at the end of the line keeps the line end: no file of that name.
                             control_case{"0 0 DIRx.pdf\n", false, "DIR", "x"},
                             // A blank behind it ends the token.
                             control_case{"0 0 DIRx.pdf \n", true, "DIRx.pdf", "x"},
                             control_case{"12 1 \"DIRx.pdf\"", false, "DIR", "0012"},
                             // A folder that does not exist cannot take the PDF.
                             control_case{"3 0 \"DIRnofolder/x.pdf\"", false, "DIRnofolder/", "0003"}));

TEST_F(PdfMaker, WithoutControlFileFreePdfGetsTheJobTitledTmpfile)
{
    install_registry(settings_key, stand_in_path("fake_gs"), true);
    auto result = run_tool("pdfmaker", {dir / "missing.ctl"}, "", job_text);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(dir / "~tmpfile.ps"), crlf("%!PS-Adobe-3.0\n%%Title: ~tmpfile\n%%Title: second\nshowpage\n"));
    EXPECT_EQ(read_file(regdir / "converter.log"), port_record(dir / "~tmpfile.ps", dir.path()));
    expect_settings_reset();
}

TEST_F(PdfMaker, FreePdfNotRegisteredStillResetsTheSettings)
{
    install_registry(settings_key_32, stand_in_path("fake_gs"), false);
    write_file(dir / "job.ctl", "1 1 \"" + (dir / "a.pdf") + "\"");
    auto result = run_tool("pdfmaker", {dir / "job.ctl"}, "", job_text);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, console("FreePDF not found\n"));
    EXPECT_EQ(read_file(regdir / "converter.log"), "");  // no port program could start
    expect_settings_reset();
}

TEST_F(PdfMaker, GhostscriptNotRegisteredEndsBeforeReadingAnything)
{
    install_registry("", "", true);
    temp_folder no_programs;
    scoped_environment path{"PATH", no_programs.path()};  // and no gs on PATH
    write_file(dir / "job.ctl", "1 0 \"" + (dir / "a.pdf") + "\"");
    auto result = run_tool("pdfmaker", {dir / "job.ctl"}, "", job_text);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, console("ghostscript not found\n"));
    EXPECT_EQ(dir.files(), std::vector<std::string>{"job.ctl"});
}

TEST_F(PdfMaker, WrongArgumentCountDoesNothing)
{
    install_registry(settings_key, stand_in_path("fake_gs"), true);
    write_file(dir / "job.ctl", "1 0 \"" + (dir / "a.pdf") + "\"");
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{dir / "job.ctl", "x"}}) {
        auto result = run_tool("pdfmaker", args, dir.path(), job_text);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out + result.err, "");
    }
    EXPECT_EQ(dir.files(), std::vector<std::string>{"job.ctl"});
    EXPECT_EQ(read_file(regdir / "converter.log"), "");
}

TEST_F(PdfMaker, JobCopyThatCannotBeWrittenIsAnError)
{
    install_registry(settings_key, stand_in_path("fake_gs"), true);
    std::string control = (dir / "nofolder") + sep + "job.ctl";
    auto result = run_tool("pdfmaker", {control}, "", job_text);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, console("pdfmaker: cannot write \"" + (dir / "nofolder") + sep + "~tmpfile.ps\"\n"));
    EXPECT_EQ(read_file(regdir / "converter.log"), "");
}

// Where the registry names no Ghostscript, the gs found on PATH converts (on
// Linux; Windows finds Ghostscript through the registry only). Without
// FreePDF's keys there is no FreePDF: Ghostscript runs whatever the choice,
// and a PDF it cannot write is a failure.
TEST_F(PdfMaker, GhostscriptOnPathWhereTheRegistryNamesNone)
{
    if (platform::is_windows)
        GTEST_SKIP() << "Windows finds Ghostscript through the registry";
    temp_folder bin;
    std::filesystem::copy_file(stand_in_path("fake_gs"), bin / "gs");
    scoped_environment path{"PATH", "/nonexistent:" + bin.path()};
    const std::string gs = bin / "gs";
    struct {
        const char* name;
        std::string key;  // FreePDF's settings key, with an empty "gswin32c"
        std::string control;
        int exit_code;
        std::string converter_log;
        std::string err;
    } const cases[] = {
        {"no FreePDF keys", "", "7 0 \"" + (dir / "a.pdf") + "\"", 0,
         ghostscript_record(dir / "0007.pdf", dir / "~tmpfile.ps", gs), ""},
        {"settings key without Ghostscript", settings_key, "7 0 \"" + (dir / "a.pdf") + "\"", 0,
         ghostscript_record(dir / "0007.pdf", dir / "~tmpfile.ps", gs), ""},
        {"no FreePDF keys, FreePDF chosen", "", "8 1 \"" + (dir / "a.pdf") + "\"", 0,
         ghostscript_record(dir / "0008.pdf", dir / "~tmpfile.ps", gs), ""},
        {"no FreePDF keys, PDF folder missing", "", "0 0 \"" + (dir / "none") + sep + "a.pdf\"", 1, "",
         "pdfmaker: cannot create \"" + (dir / "none") + sep + "a.pdf\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install_registry(c.key, "", false);
        write_file(regdir / "converter.log", "");
        write_file(dir / "job.ctl", c.control);
        const auto result = run_tool("pdfmaker", {dir / "job.ctl"}, "", job_text);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(read_file(regdir / "converter.log"), c.converter_log);
        EXPECT_FALSE(exists(dir / "job.ctl"));
    }
}

// The real Ghostscript makes a PDF whose text and title can be read back.
TEST_F(PdfMaker, RealGhostscriptMakesAReadablePdf)
{
    if (platform::is_windows)
        GTEST_SKIP() << "Ghostscript for Windows is not installed here";
    platform::process_request probe;
    probe.arguments = {"gs", "--version"};
    probe.stdout_file = regdir / "gs.out";
    if (platform::run_and_wait(probe) != 0)
        GTEST_SKIP() << "gs is not installed";
    install_registry(settings_key, "gs", false);
    write_file(dir / "job.ctl", "3 0 \"" + (dir / "report.pdf") + "\"\n");
    const std::string job =
        "%!PS-Adobe-3.0\n%%Title: draft\n%%EndComments\n"
        "/Helvetica findfont 24 scalefont setfont\n72 700 moveto (Hello tabulix) show\nshowpage\n%%EOF\n";

    auto result = run_tool("pdfmaker", {dir / "job.ctl"}, "", job);
    EXPECT_EQ(result.exit_code, 0);
    ASSERT_TRUE(exists(dir / "0003.pdf"));
    EXPECT_EQ(read_file(dir / "0003.pdf").substr(0, 5), "%PDF-");

    platform::process_request text;
    text.arguments = {"pdftotext", dir / "0003.pdf", regdir / "text.txt"};
    if (platform::run_and_wait(text) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_NE(read_file(regdir / "text.txt").find("Hello tabulix"), std::string::npos);
    platform::process_request info;
    info.arguments = {"pdfinfo", dir / "0003.pdf"};
    info.stdout_file = regdir / "info.txt";
    ASSERT_EQ(platform::run_and_wait(info), 0);
    std::string info_text = read_file(regdir / "info.txt");
    auto title = info_text.find("Title:");
    ASSERT_NE(title, std::string::npos) << info_text;
    auto value = info_text.find_first_not_of(' ', title + 6);
    EXPECT_EQ(info_text.substr(value, info_text.find('\n', value) - value), "0003");

    // No registry entry at all: the system's gs makes the PDF just the same.
    install_registry("", "", false);
    write_file(dir / "job.ctl", "4 1 \"" + (dir / "report.pdf") + "\"\n");
    result = run_tool("pdfmaker", {dir / "job.ctl"}, "", job);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(dir / "0004.pdf").substr(0, 5), "%PDF-");
}

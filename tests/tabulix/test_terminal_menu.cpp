// The terminal menu on a real terminal (a pseudo-terminal): its own texts in
// the character set of the locale, and what its commands tell the user.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace {

using tabulix::test::read_file;
using tabulix::test::temp_folder;
using tabulix::test::write_file;

// tabulix without arguments on a pseudo-terminal: started in a folder with
// some environment variables set, typed at, and read from.
class menu_terminal {
public:
    menu_terminal(const std::string& program, const std::string& folder,
                  const std::vector<std::pair<std::string, std::string>>& environment)
    {
        child_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            for (const auto& [name, value] : environment)
                setenv(name.c_str(), value.c_str(), 1);
            if (chdir(folder.c_str()) == 0)
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~menu_terminal()
    {
        if (child_ > 0 && !ended_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }

    bool started() const { return child_ > 0; }

    void type(const std::string& keys)
    {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            ADD_FAILURE() << "cannot type on the terminal";
    }

    // Reads until `text` has appeared (true) or the program has ended or 10 s
    // have passed (false).
    bool read_until(const std::string& text)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (out_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > give_up || !read_some(100))
                return false;
        }
        return true;
    }

    // Reads everything up to the program's end; its exit status.
    int finish()
    {
        while (read_some(10000)) {}
        int status = 0;
        waitpid(child_, &status, 0);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether the program is still running.
    bool running() { return waitpid(child_, nullptr, WNOHANG) == 0; }

    const std::string& output() const { return out_; }

private:
    // False once the terminal has no more to give (the program has ended).
    bool read_some(int milliseconds)
    {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, milliseconds) <= 0)
            return poll(&p, 1, 0) >= 0 && !(p.revents & (POLLHUP | POLLERR));
        char chunk[4096];
        const ssize_t n = read(master_, chunk, sizeof chunk);  // EIO once the program has ended
        if (n <= 0)
            return false;
        out_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t child_ = -1;
    bool ended_ = false;
    std::string out_;
};

// Runs the menu in `folder`, types `keys` and returns all it wrote.
std::string menu_on_terminal(const std::vector<std::pair<std::string, std::string>>& environment,
                             const std::string& keys, const std::string& folder = ".",
                             const std::string& program = tabulix::test::tool_path("tabulix"))
{
    menu_terminal menu(program, folder, environment);
    if (!menu.started())
        return "forkpty failed";
    menu.type(keys);
    EXPECT_EQ(menu.finish(), 0);
    return menu.output();
}

TEST(TerminalMenuEncoding, OwnTextsInTheLocalesCharacterSet)
{
    struct {
        const char* locale;
        const char* entry;    // the about entry as the terminal receives it
        const char* caption;  // the about text's caption
    } const cases[] = {
        {"C.UTF-8", "Info \303\274ber tabulix...", "Info \303\274ber tabulix\r\n"},
        {"C", "Info \374ber tabulix...", "Info \374ber tabulix\r\n"},
    };
    for (const auto& c : cases) {
        const std::string out = menu_on_terminal({{"LC_ALL", c.locale}}, "i\nq\n");
        EXPECT_NE(out.find(c.entry), std::string::npos) << c.locale << ": " << out;
        EXPECT_NE(out.find(c.caption), std::string::npos) << c.locale << ": " << out;
    }
}

// Keys of the menu's entries.
constexpr const char* express_wizard = "1\n";
constexpr const char* extended_wizard = "2\n";
constexpr const char* statistics = "3\n";
constexpr const char* excel_statistics = "6\n";
constexpr const char* settings = "7\n";
constexpr const char* batch_editor = "8\n";
constexpr const char* cancel = "q\n";

TEST(TerminalMenu, EveryEntryStartsItsProgram)
{
    // The wizards end with the end of the input (Ctrl-D), Excel-Statistics
    // with an empty answer (no cells to gather).
    temp_folder folder, settings;
    const std::string out = menu_on_terminal({{"LC_ALL", "C"}, {"XDG_CONFIG_HOME", settings.path()}},
                                             std::string(express_wizard) + "\x04" + extended_wizard + "\x04" +
                                                 excel_statistics + "\n" + batch_editor + cancel,
                                             folder.path());
    for (const char* line :
         {"Express Wizard: Convert Values into an Excel-Sheet\r\nProtocol: ",
          "Extended Wizard: Create Script and collect multiple Sources\r\n",
          "sheetcompare: no cells to gather: name them in ", "No batch files (*.bat, *.cmd, *.sh) in "})
        EXPECT_NE(out.find(line), std::string::npos) << line << " missing in:\n" << out;
    EXPECT_EQ(out.find("not found"), std::string::npos) << out;
    EXPECT_EQ(out.find("does not have"), std::string::npos) << out;
}

// The Batch-Editor lists the folder's batch and shell scripts and opens the
// chosen one in the editor ($VISUAL's words, the file as the last argument);
// without an editor it says so.
TEST(TerminalMenu, BatchEditorOpensTheChosenScript)
{
    temp_folder folder, aux, empty;
    for (const char* name : {"b.BAT", "a.sh", "c.cmd", "notes.txt", "x.sh.txt"})
        write_file(folder / name, "");
    write_file(aux / "editor.sh", "echo \"$1 $2\" > \"$(dirname \"$0\")/argument\"\n");
    std::string out = menu_on_terminal({{"LC_ALL", "C"}, {"VISUAL", "sh " + (aux / "editor.sh") + " -w"}},
                                       std::string(batch_editor) + "4\nx\n3\n" + cancel, folder.path());
    EXPECT_NE(out.find("  1   a.sh\r\n  2   b.BAT\r\n  3   c.cmd\r\n\r\nNumber of the file to edit (Enter: none): "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("No file 4."), std::string::npos) << out;
    EXPECT_NE(out.find("No file x."), std::string::npos) << out;
    EXPECT_EQ(read_file(aux / "argument"), "-w c.cmd\n");

    out = menu_on_terminal({{"LC_ALL", "C"}, {"VISUAL", ""}, {"EDITOR", ""}, {"PATH", empty.path()}},
                           std::string(batch_editor) + settings + cancel, folder.path());
    EXPECT_NE(out.find("No editor found: set VISUAL or EDITOR, or install nano or vi.\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Settings: no editor found: set VISUAL or EDITOR, or install nano or vi.\r\n"),
              std::string::npos)
        << out;
}

// Settings without a tabulix.ini in the folder: the sample beside the
// program is copied in first, one line says so, then the editor ($VISUAL
// before $EDITOR) opens the copy. A folder that has one keeps it.
TEST(TerminalMenu, SettingsCopiesTheSampleFirst)
{
    temp_folder programs, folder, aux;
    const std::string program = programs / "tabulix";
    std::filesystem::copy_file(tabulix::test::tool_path("tabulix"), program);
    const std::string sample = "; sample settings\r\nQuartis 0\r\n";
    write_file(programs / "tabulix.ini", sample);
    write_file(aux / "editor.sh",
               "echo \"$1\" > \"$(dirname \"$0\")/argument\"\ncat \"$1\" > \"$(dirname \"$0\")/seen\"\n");
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"LC_ALL", "C"}, {"VISUAL", "sh " + (aux / "editor.sh")}, {"EDITOR", "false"}};

    std::string out = menu_on_terminal(environment, std::string(settings) + cancel, folder.path(), program);
    EXPECT_NE(out.find("Copied the sample settings file " + (programs / "tabulix.ini") + " to tabulix.ini.\r\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(read_file(folder / "tabulix.ini"), sample);
    EXPECT_EQ(read_file(aux / "argument"), "tabulix.ini\n");
    EXPECT_EQ(read_file(aux / "seen"), sample);

    const std::string own = "Quartis 1\r\n";
    write_file(folder / "tabulix.ini", own);
    out = menu_on_terminal(environment, std::string(settings) + cancel, folder.path(), program);
    EXPECT_EQ(out.find("Copied"), std::string::npos) << out;
    EXPECT_EQ(read_file(folder / "tabulix.ini"), own);
    EXPECT_EQ(read_file(aux / "seen"), own);
}

// Statistics closes the menu, but only after it has shown what the
// statistics program said and the user has pressed Enter.
TEST(TerminalMenu, StatisticsShowsItsOutcomeAndWaitsForEnter)
{
    struct {
        const char* what;
        bool with_protocol;
        std::string shown;  // a line the terminal shows (without the folder's path)
    } const cases[] = {
        {"no protocols", false, "tallybook: "},
        {"a protocol", true, "The report: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_folder folder;
        if (c.with_protocol)
            write_file(folder / "protocol.txt", read_file(TABULIX_EXAMPLES_DIR "protocol.txt"));
        menu_terminal menu(tabulix::test::tool_path("tabulix"), folder.path(), {{"LC_ALL", "C"}});
        ASSERT_TRUE(menu.started());
        menu.type(statistics);
        ASSERT_TRUE(menu.read_until("Press Enter to close the menu.")) << menu.output();
        EXPECT_NE(menu.output().find(c.shown), std::string::npos) << menu.output();
        if (c.with_protocol) {
            EXPECT_NE(menu.output().find("The report: " + std::filesystem::canonical(folder.path()).string() +
                                         "/tallybook.htm\r\n"),
                      std::string::npos)
                << menu.output();
        }
        usleep(200000);
        EXPECT_TRUE(menu.running()) << "the menu closed without waiting for Enter";
        menu.type("\n");
        EXPECT_EQ(menu.finish(), 0);
    }
}

}  // namespace

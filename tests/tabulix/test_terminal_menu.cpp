// The terminal menu on a real terminal (a pseudo-terminal): its own texts in
// the character set of the locale.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace {

// Runs tabulix without arguments on a pseudo-terminal with LC_ALL set to
// `locale`, types `keys`, and returns all it wrote to the terminal.
std::string menu_on_terminal(const char* locale, const std::string& keys)
{
    const std::string program = tabulix::test::tool_path("tabulix");
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        return "forkpty failed";
    if (child == 0) {
        setenv("LC_ALL", locale, 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        ADD_FAILURE() << "cannot type on the terminal";
    std::string out;
    char chunk[4096];
    ssize_t n;
    while ((n = read(master, chunk, sizeof chunk)) > 0)  // EIO once the program has ended
        out.append(chunk, static_cast<std::size_t>(n));
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return out;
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
        const std::string out = menu_on_terminal(c.locale, "i\nq\n");
        EXPECT_NE(out.find(c.entry), std::string::npos) << c.locale << ": " << out;
        EXPECT_NE(out.find(c.caption), std::string::npos) << c.locale << ": " << out;
    }
}

}  // namespace

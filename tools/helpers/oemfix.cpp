// oemfix file: converts a text file in place from the OEM code page 850 to the
// ANSI code page, through a temporary file beside it.
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/codepage.h"
#include "protocol/rewrite.h"

// The answer to --help.
constexpr const char* help_text =
    "Usage: oemfix FILE\n"
    "Rewrites the text file FILE in place from code page 850 (OEM) to\n"
    "Windows-1252 (ANSI). More: man oemfix\n";

int main(int argc, char** argv)
{
    using namespace tabulix;
    platform::set_arguments(argc, argv);
    frontend::set_program_name("oemfix");
    if (frontend::answer_help(help_text))
        return 0;
    const std::vector<std::string> arguments = frontend::arguments();
    if (arguments.size() != 1)
        return 0;
    const std::string& file = arguments[0];
    // A second run on the same file waits for the first and converts its result.
    platform::rewrite_lock lock;
    lock.acquire(file);
    platform::text_reader input;
    input.set_utf8_lines(false);  // the file keeps its bytes
    if (!input.open(file))
        return frontend::fail("cannot open", file);
    const auto convert = [](std::string& piece) { oem_to_ansi(piece, piece); };
    return frontend::exit_code(rewrite_text_file(input, file, 254, file, convert));
}

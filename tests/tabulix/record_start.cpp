// Test helper: appends to "record.txt" in the current folder the command line
// text it received, then each argument after the program on a line of its own,
// then a line "--".
#include <fstream>

#include "platform/system.h"

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    std::ofstream out("record.txt", std::ios::binary | std::ios::app);
    out << tabulix::platform::command_line_text() << '\n';
    for (int i = 1; i < argc; ++i)
        out << argv[i] << '\n';
    out << "--\n";
    return 0;
}

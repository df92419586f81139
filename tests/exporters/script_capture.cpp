// Stands in for the script host in tests: keeps a copy of the script it is
// given as "captured.vbs" in the script's folder, and writes to both output
// streams, which the exporters must discard.
#include <cstdio>
#include <string>

#include "platform/system.h"
#include "platform/textfile.h"

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    std::puts("output of the script host");
    std::fputs("errors of the script host\n", stderr);
    if (argc != 2)
        return 2;
    const std::string script = argv[1];
    const auto slash = script.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : script.substr(0, slash + 1);
    return tabulix::platform::copy_file_binary(script, folder + "captured.vbs") ? 0 : 3;
}

// A stand-in for the converters that pdfmaker starts (Ghostscript's console
// program and FreePDF's port program). It appends to the file named by
// FAKE_CONVERTER_LOG what it was started with: its command line, each argument,
// and, when it runs as the port program, FreePDF's settings as it finds them.
// Given "-o PATH" it writes a small file there, as Ghostscript writes the PDF.
#include <cstdio>
#include <string>

#include "platform/registry.h"
#include "platform/system.h"

namespace platform = tabulix::platform;

namespace {

void log_settings(std::FILE* log)
{
    for (const char* key : {"SOFTWARE\\shbox\\FreePdfXP", "SOFTWARE\\Wow6432Node\\shbox\\FreePdfXP"}) {
        if (!platform::registry_key_exists(platform::registry_root::local_machine, key))
            continue;
        for (const char* name : {"Desktop", "ADefault", "DesktopCaption", "APol"}) {
            std::string value;
            if (platform::registry_read_string(platform::registry_root::local_machine, key, name, value))
                std::fprintf(log, "%s=%s\n", name, value.c_str());
            else
                std::fprintf(log, "%s missing\n", name);
        }
        return;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    platform::set_arguments(argc, argv);
    std::string log_path = platform::environment("FAKE_CONVERTER_LOG");
    std::FILE* log = log_path.empty() ? nullptr : std::fopen(log_path.c_str(), "ab");
    if (log) {
        std::fprintf(log, "command line: %s\n", platform::command_line_text().c_str());
        for (int i = 1; i < argc; ++i)
            std::fprintf(log, "argument: %s\n", argv[i]);
        std::string program = argc > 0 ? argv[0] : "";
        if (program.find("fpRedMon") != std::string::npos)
            log_settings(log);
        std::fclose(log);
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "-o")
            continue;
        if (std::FILE* pdf = std::fopen(argv[i + 1], "wb")) {
            std::fputs("%PDF-1.4 stand-in\n", pdf);
            std::fclose(pdf);
        }
    }
    return 0;
}

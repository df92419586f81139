// Feeds arbitrary bytes as a settings file: each line through the line
// splitter every settings reader uses, then the file through the search for
// it in a folder. (The converter's table layout has its own target,
// fuzz_tabread_settings.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "protocol/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tabulix;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::for_each_line(input, [&](std::string_view line) {
        std::string key, number, text;
        const int n = split_settings_line(key, number, text, line);
        fuzz::check(n >= 0, "a settings number is never negative");
        fuzz::check(key.size() <= line.size() && number.size() <= line.size() && text.size() <= line.size(),
                    "the parts come from the line");
    });

    fuzz::input_file(data, size, "tabulix.ini");
    platform::text_reader reader;
    fuzz::check(!open_settings_file(reader, fuzz::scratch_folder(), "tabulix.ini").empty(),
                "the file in the folder opens");
    std::string line;
    while (reader.read_line(line, settings_piece_length))
        fuzz::check(line.size() <= settings_piece_length, "a piece is no longer than its limit");
    return 0;
}

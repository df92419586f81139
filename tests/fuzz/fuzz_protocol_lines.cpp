// Feeds arbitrary bytes, cut into lines, through line recognition and field
// extraction.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/classify.h"
#include "protocol/fields.h"
#include "protocol/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text;
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::size_t take = end == std::string_view::npos ? input.size() : end + 1;
        // Each line in a buffer of its own exact size, so a read past its end shows.
        std::string line(input.substr(0, take));
        input.remove_prefix(take);

        (void)tabulix::classify_line(line);
        double v[6] = {0, 0, 0, 0, 0, 0};
        (void)tabulix::read_measurement(line, v[0], v[1], v[2], v[3], v[4], v[5]);
        (void)tabulix::read_element(line);
        double range = 0;
        (void)tabulix::read_range(line, range);
        tabulix::element_text(text, line);
        (void)tabulix::parse_angle(line, 0);
        (void)tabulix::parse_angle(line, 1);
        (void)tabulix::text_to_double(line);
        (void)tabulix::substring_at(text, line, 3, 90);
    }
    return 0;
}

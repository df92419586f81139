#include "protocol/exporter.h"

#include "protocol/text.h"

namespace tabulix {

std::vector<std::string> exporter_command_arguments()
{
    const std::vector<std::string>& all = platform::argument_vector();
    if (all.empty())
        return {};
    return {all.begin() + 1, all.end()};
}

exporter_arguments read_exporter_arguments(const std::vector<std::string>& arguments)
{
    exporter_arguments result;
    const std::size_t count = arguments.size();
    if (count < 2 || count > 4)
        return result;
    result.folder = arguments[0];
    result.protocol_file = arguments[1];
    if (count >= 3)
        result.header_lines = text_to_int(arguments[2]);
    if (count == 4)
        result.write_unnumbered_rows = text_to_int(arguments[3]);
    return result;
}

}  // namespace tabulix

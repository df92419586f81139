#include "protocol/exporter.h"

#include "protocol/text.h"
#include "protocol/tokens.h"

namespace tabulix {

std::vector<std::string> exporter_command_arguments()
{
    // Seven are enough to tell every count an exporter knows (at most six)
    // from a wrong one.
    std::string token;
    const int count = command_line_argument(7, token);
    std::vector<std::string> arguments;
    for (int n = 1; n <= count; ++n) {
        command_line_argument(n, token);
        arguments.push_back(token);
    }
    return arguments;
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

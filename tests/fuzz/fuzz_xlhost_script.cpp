// Feeds arbitrary bytes as a workbook script to the workbook host: each line
// through the statement reader, then the whole file through the script reader;
// a script that reads is run, with every file it names turned into one file of
// the scratch folder (a copy of the example template), so that the host's
// objects and the workbook model meet whatever statements the reader lets by.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/textfile.h"
#include "xlhost/host.h"
#include "xlhost/script.h"

namespace {

using namespace tabulix;
using namespace tabulix::xlhost;

const std::string& template_bytes()
{
    static const std::string bytes = [] {
        std::string b;
        platform::read_file_binary(TABULIX_SOURCE_DIR "/examples/template.xlsx", b);
        return b;
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::for_each_line(input, [](std::string_view line) {
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        statement s;
        std::string error;
        const line_result result = parse_line(line, s, error);
        fuzz::check(result != line_result::error || !error.empty(), "a line not understood has a reason");
        if (result == line_result::statement &&
            (s.kind == statement_kind::set_number || s.kind == statement_kind::set_text))
            fuzz::check(s.row >= 1 && s.row <= 1048576 && s.column >= 1 && s.column <= 16384, "cells lie in the sheet");
    });

    const std::string script_path = fuzz::input_file(data, size, "script.vbs");
    std::vector<statement> script;
    std::string error;
    if (!read_script(script_path, script, error)) {
        fuzz::check(!error.empty(), "a script not understood has a reason");
        return 0;
    }
    // Every path the script can name is the scratch workbook.
    const std::string book = fuzz::scratch_folder() + "book.xlsx";
    for (statement& s : script) {
        if (s.kind == statement_kind::assign_text ||
            ((s.kind == statement_kind::open_workbook || s.kind == statement_kind::save_as) && !s.argument.is_variable))
            s.argument.text = book;
    }
    fuzz::write_bytes(book, template_bytes());
    if (!run_script(script, error))
        fuzz::check(!error.empty(), "a script that fails has a reason");
    return 0;
}

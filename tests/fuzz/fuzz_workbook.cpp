// Feeds arbitrary workbook parts to the workbook host's workbook model, the
// reader of the template workbooks users give to tabxlsadd. The input lists
// the parts of a package, each introduced by a line "@@ <part name>"; they are
// packed into a zip file, which the model opens, fills and saves. A workbook
// that was saved must open again with the same sheets.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system.h"
#include "xlhost/workbook.h"

namespace {

using namespace tabulix;
using namespace tabulix::xlhost;

std::vector<std::pair<std::string, std::string>> parts_of(std::string_view input)
{
    std::vector<std::pair<std::string, std::string>> parts;
    std::size_t at = input.starts_with("@@ ") ? 0 : input.find("\n@@ ");
    while (at != std::string_view::npos) {
        if (input[at] == '\n')
            ++at;
        const std::size_t name_end = input.find('\n', at);
        const std::string name(
            input.substr(at + 3, name_end == std::string_view::npos ? std::string_view::npos : name_end - at - 3));
        if (name_end == std::string_view::npos) {
            parts.emplace_back(name, "");
            break;
        }
        const std::size_t next = input.find("\n@@ ", name_end);
        parts.emplace_back(
            name, std::string(input.substr(name_end + 1, next == std::string_view::npos ? next : next - name_end - 1)));
        at = next;
    }
    return parts;
}

bool write_package(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        return false;
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string in_path = fuzz::scratch_folder() + "in.xlsx";
    const std::string out_path = fuzz::scratch_folder() + "out.xlsx";
    platform::remove_file(in_path);
    if (!write_package(in_path, parts_of(input)))
        return 0;  // not even a zip file can hold these parts

    workbook book;
    std::string error;
    if (!book.open(in_path, error)) {
        fuzz::check(!error.empty(), "a workbook that does not open has a reason");
        return 0;
    }
    for (int sheet = 0; sheet < book.sheet_count(); ++sheet) {
        (void)book.sheet_name(sheet);
        if (!book.is_worksheet(sheet))
            continue;
        book.set_text(sheet, 1, 1, "Pr\303\274fung <&> \"");
        book.set_number(sheet, 2, 3, -10.012);
        book.set_text(sheet, 1048576, 16384, "");
    }
    (void)book.find_sheet("Messwerte");
    if (!book.save(out_path, error)) {
        fuzz::check(!error.empty(), "a workbook that is not saved has a reason");
        return 0;
    }
    workbook again;
    fuzz::check(again.open(out_path, error), "a saved workbook opens again");
    fuzz::check(again.sheet_count() == book.sheet_count(), "a saved workbook keeps its sheets");
    return 0;
}

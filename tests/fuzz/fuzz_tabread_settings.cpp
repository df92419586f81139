// Feeds arbitrary bytes as tabread's settings file: each line through the
// settings reader, then the whole file as the settings of conversions of a
// printout and of a Quartis export, so that every column, switch and field
// position a file can set meets real rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tabread/conversion.h"
#include "fuzz/fuzz_support.h"
#include "platform/textfile.h"
#include "tabread/settings.h"

namespace {

using namespace tabulix;
using namespace tabulix::tabread;

// A printout with element, range, decimal and angle lines, and a Quartis
// export with two data rows.
const std::string printout =
    "Messprotokoll Teil: Welle\r\n"
    "   1 Kreis                                                                  Bohrung \33012 H7 \r\n"
    "   1 X        25.000                  0.050           -0.050         25.012           0.012                0.000\r\n"
    "     Bezug                                1                2         40.500\r\n"
    "     Bezug                                2                3         0.0125\r\n"
    "   2 Y        40.000                  0.050           -0.050         39.981          -0.019                0.000\r\n"
    "  10 W      45\26000'00                0\26010'00         -0\26010'00       45\26004'30         0\260"
    "04'30              0\26000'00\r\n";
const std::string quartis_export =
    "Quartis Export;Teil: Welle WE-4711\r\n"
    "815;10;Koaxialit\xE4t;;Lagersitz;;0;;0,02;0;0,0084;0,0084;42;0;;;;;;;;;;;;;;;;;;;;;;;;;;;;Kreis;KR_1;A;16;"
    "0,0042;Kreis;KR_2;A-B;16;0,0037;;;;;;;;;;;\r\n"
    "\"815\";\"11_1\";Durchmesser;20,0;;\xD8;20;k6;0,021;0,008;20,015;0,015;71,4;0;;;;;;;;;;;;;;;;;;;T;20;20,4;;;;;;;"
    "Zylinder;ZY_3;A;24;0,0051;;;;;;;;;;;;;;;;\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    tabread_settings settings;
    fuzz::for_each_line(input, [&](std::string_view line) { apply_tabread_setting(settings, line); });
    fuzz::check(settings.table.column_count >= 0 && settings.table.column_count <= column_slot_count,
                "column count within the slots");
    fuzz::check(settings.min_semikolons > 0, "a Quartis row needs at least one semicolon");

    const std::string& folder = fuzz::scratch_folder();
    const std::string settings_path = fuzz::input_file(data, size, "settings.ini");
    platform::text_reader reader;
    fuzz::check(reader.open(settings_path), "the settings file opens");
    tabread_settings from_file;
    fuzz::check(read_tabread_settings(from_file, reader) == from_file.table.column_count,
                "the reader returns the column count");

    for (const std::string* protocol : {&printout, &quartis_export}) {
        fuzz::write_bytes(folder + "protocol.txt", *protocol);
        const tabread_result result = convert_protocol({folder, "protocol.txt", "1", "1", settings_path});
        fuzz::check(!result.failure, "a readable protocol converts");
    }
    return 0;
}

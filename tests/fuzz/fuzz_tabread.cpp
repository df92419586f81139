// Feeds arbitrary bytes as tabread's protocol file: a printout, a Quartis
// printout or a Quartis export. Each line goes through the line recognition
// (with the Quartis switches on and off) and the Quartis row splitting; then
// the whole file is converted into the HTML table with one of three settings
// files, and the table must be complete.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tabread/conversion.h"
#include "fuzz/fuzz_support.h"
#include "tabread/quartis_rows.h"
#include "tabread/recognition.h"
#include "tabread/settings.h"

namespace {

using namespace tabulix;
using namespace tabulix::tabread;

// Settings for the three runs: none (Quartis on, the fixed columns); a
// printout with every column; a Quartis export with quotes removed, few
// semicolons and fields moved.
const char* const settings_texts[] = {
    nullptr,
    "Quartis 0\nMassCorrect 1\nrow_header 1\ncount 1 N\nnumber 2 E\nmeasurement 3 M\nnominal 4 S\nvalue 5 I\n"
    "up_tol 6 O\nlow_tol 7 U\ndiff 8 A\nout_tol 9 T\nelement1 10 E1\nspannweite1 11 R1\nelement2 12 E2\n"
    "spannweite2 13 R2\nmass_named 14 B\nprozent 15 P\npoints1 16 P1\npoints2 17 P2\nbezug1 18 B1\n"
    "bezug2 19 B2\nelement_art1 20 A1\nelement_art2 21 A2\nelement_name1 22 N1\nelement_name2 23 N2\n"
    "toleranz_art 24 TA\nwirklaenge1 25 W1\nwirklaenge2 26 W2\ntoleranz_feld 27 TF\npre_dat 28 V\n"
    "inputfile 29 D\npathstring 30 P\ninput2sn 31 S\nsnbulle 32 B\nSearch_01 33 Teil\nSN_Bulle_Art 1\n",
    "Quartis 1\nQuartisCorrect 1\nCSV_Del_Apostroph 1\nMin_Semikolons 2\nrow_header 1\nJob_ID 3\n"
    "Actual_Comp1 70\nNominal_Comp2 0\nDescr 61\nprozent 1 P\nvalue 2 I\nbezug1 3 B\nwirklaenge1 4 W\n"
    "toleranz_feld 5 T\nsnbulle 6 S\nSN_Bulle_Art 2\n",
};

void check_lines(std::string_view input, const tabread_settings& settings)
{
    recognition_state state;
    std::string line;
    fuzz::for_each_line(input, [&](std::string_view piece) {
        line.assign(piece);
        const int kind = classify_tabread_line(line, settings, state);
        fuzz::check(kind >= kind_other && kind <= kind_quartis_row, "a known line kind");
        const int fields = split_quartis_row(piece, settings.csv_del_apostroph != 0, state);
        fuzz::check(fields >= 1, "a row has at least one field");
        for (int position = -1; position <= quartis_keys + 1; ++position) {
            std::string number;
            quartis_number(number, quartis_field_text(state, position), position % 2 == 0);
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    tabread_settings printout;
    printout.quartis = 0;
    tabread_settings quartis;
    quartis.csv_del_apostroph = 1;
    quartis.min_semikolons = 2;
    check_lines(input, printout);
    check_lines(input, quartis);

    const std::string& folder = fuzz::scratch_folder();
    fuzz::input_file(data, size, "protocol.txt");
    const char* settings = settings_texts[size % 3];
    std::string settings_path;
    if (settings) {
        settings_path = folder + "settings.ini";
        fuzz::write_bytes(settings_path, settings);
    }
    const tabread_result result =
        convert_protocol({folder, "protocol.txt", size % 2 ? "3" : "0", size % 5 ? "1" : "0", settings_path});
    fuzz::check(!result.failure, "a readable protocol converts");
    std::string table;
    fuzz::check(tabulix::platform::read_file_binary(folder + "tabread.htm", table), "the table is written");
    fuzz::check(table.starts_with("<table>\r\n") && table.ends_with("</table>\r\n"), "the table is complete");
    return 0;
}

// Writes a series of protocol printouts of one part:
//   make_series <folder> <protocols> <characteristics>
//     for timing the statistics. Each protocol: 21 header lines (with its
//     serial number), then elements of four measurements each, the values
//     spread around their nominals.
//   make_series --part <folder> <protocols>
//     the shipped example series: protocols of a bearing cover as a measuring
//     machine prints them (part, order, date and time in the header), with fit
//     tolerances (+0.015/0, 0/-0.021), form tolerances and an unnumbered
//     roundness line, the amount out of tolerance in its column, and the
//     settings file tallybook.ini beside them.
// Windows-1252 text with CR LF line ends. The same arguments always give the
// same files.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

unsigned long long state = 0x9E3779B97F4A7C15ull;
double uniform()
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state % 1000000) / 1000000.0;
}

void right(std::string& line, std::size_t end, const std::string& text)
{
    if (line.size() < end)
        line.resize(end, ' ');
    line.replace(end - text.size(), text.size(), text);
}

std::string fixed(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", x);
    return text;
}

// About normally distributed around 0 with standard deviation 1: the sum of
// twelve uniform numbers, less 6.
double normal()
{
    double sum = 0.0;
    for (int i = 0; i < 12; ++i)
        sum += uniform();
    return sum - 6.0;
}

std::string decimals(double x, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", n, x);
    return text;
}

// One characteristic of the example part: where its values fall and how its
// line is printed.
struct feature {
    int element;        // 0: not the first line of an element
    const char* shape;  // element line: the kind and, from column 77, the text
    const char* text;
    int measurement;  // 0: an unnumbered line
    const char* label;
    double nominal, up, low;
    double centre, spread, drift;  // drift: change of the centre over the series
    bool form;                     // a form value, never below 0
    double jump = 0.0;             // added to the value of piece 17 alone (a chip under the part)
};

// A bearing cover: two bores with fit tolerances, a flat face, a shaft with
// a fit below its nominal and a distance.
const std::vector<feature> part = {
    {1, "Kreis",
     "Bohrung \xD8"
     "12 H7 ",
     1, "X", 25.0, 0.05, -0.05, 25.004, 0.008, 0.0, false},
    {0, "", "", 2, "Y", 40.0, 0.05, -0.05, 39.995, 0.009, 0.0, false, 0.045},
    {0, "", "", 3, "D", 12.0, 0.018, 0.0, 12.0085, 0.0025, 0.0, false},
    {0, "", "", 0, "Rund", 0.0, 0.010, 0.0, 0.0045, 0.0015, 0.0, true},
    {2, "Kreis",
     "Bohrung \xD8"
     "8 H7 ",
     4, "X", -15.5, 0.05, -0.05, -15.497, 0.007, 0.0, false},
    {0, "", "", 5, "Y", 40.0, 0.05, -0.05, 40.006, 0.008, 0.0, false},
    {0, "", "", 6, "D", 8.0, 0.015, 0.0, 8.0035, 0.0035, -0.004, false},
    {3, "Ebene",
     "Dichtfl\xE4"
     "che oben ",
     7, "Ebenh", 0.0, 0.020, 0.0, 0.009, 0.003, 0.0, true},
    {4, "Zylinder",
     "Zapfen \xD8"
     "20 h7 ",
     8, "D", 20.0, 0.0, -0.021, 19.990, 0.003, 0.0, false},
    {0, "", "", 9, "Zyl", 0.0, 0.008, 0.0, 0.0042, 0.0012, 0.0, true},
    {5, "Abst", "Abstand Bohrungen ", 10, "L", 40.5, 0.1, -0.1, 40.497, 0.012, 0.0, false},
};

std::string element_line(int number, const std::string& shape, const std::string& text)
{
    std::string line = "     " + shape;
    right(line, 4, std::to_string(number));
    line.resize(76, ' ');
    return line + text;
}

// A measurement line: number in columns 1-4 (blank when 0), the label from
// column 6, the nominal ending in column 20, the tolerances in 43 and 60, the
// actual value in 75, the deviation in 91 and the amount out of tolerance in
// 112.
std::string measurement_line(const feature& f, double value, double out)
{
    std::string line = "     " + std::string(f.label);
    if (f.measurement > 0)
        right(line, 4, std::to_string(f.measurement));
    right(line, 20, decimals(f.nominal, 3));
    right(line, 43, decimals(f.up, 3));
    right(line, 60, decimals(f.low, 3));
    right(line, 75, decimals(value, 4));
    right(line, 91, decimals(value - f.nominal, 4));
    right(line, 112, decimals(out, 4));
    return line;
}

int write_part_series(const std::string& folder, int protocols)
{
    const char* days[] = {"02.04.2024", "03.04.2024", "04.04.2024", "05.04.2024", "08.04.2024"};
    for (int p = 1; p <= protocols; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "ld4711_%03d.txt", p);
        std::FILE* f = std::fopen((folder + name).c_str(), "wb");
        if (!f)
            return 1;
        const int minutes = 7 * 60 + 10 + (p - 1) % 6 * 75;
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", minutes / 60, minutes % 60);
        std::fprintf(f,
                     "Messprotokoll                                                              Seite 1\r\n"
                     "\r\n"
                     "Firma       : Mustermann Pr\xE4zisionsteile GmbH, Werk S\xFC"
                     "d\r\n"
                     "Abteilung   : Qualit\xE4tssicherung / Messraum 2\r\n"
                     "Teil        : Lagerdeckel LD-4711\r\n"
                     "Zeichnung   : 4711-203 Index C\r\n"
                     "Auftrag     : A-2024-0912        Los: 41        St\xFC"
                     "ck: %d von %d\r\n"
                     "Pr\xFC"
                     "fer      : J\xFCrgen M\xFCller\r\n"
                     "Datum       : %s         Uhrzeit: %s\r\n"
                     "Maschine    : KMG 3, Taster T1 \xD8"
                     "3 mm\r\n"
                     "Temperatur  : 20,%d \xB0"
                     "C\r\n"
                     "Programm    : LD4711_SERIE\r\n"
                     "Bemerkung   : Serienpr\xFC"
                     "fung\r\n"
                     "\r\n"
                     "Nr.  Merkmal        Nennma\xDF         Obere Tol.       Untere Tol.          Istwert      "
                     "Abweichung         Au\xDF"
                     "er Tol.\r\n"
                     "-------------------------------------------------------------------------------------------"
                     "---------------------\r\n"
                     "\r\n"
                     "Ausgabe in mm bzw. Grad; Werte au\xDF"
                     "erhalb der Toleranz sind rechts ausgewiesen.\r\n"
                     "\r\n"
                     "Ma\xDF"
                     "stab 1:1\r\n"
                     "\r\n",
                     p, protocols, days[(p - 1) / 6 % 5], time, 1 + p % 7);
        int out_count = 0;
        const double progress = protocols > 1 ? static_cast<double>(p - 1) / (protocols - 1) : 0.0;
        for (const feature& c : part) {
            if (c.element > 0)
                std::fprintf(f, "%s\r\n", element_line(c.element, c.shape, c.text).c_str());
            double value = c.centre + c.drift * progress + normal() * c.spread + (p == 17 ? c.jump : 0.0);
            if (c.form)
                value = std::fabs(value);
            value = std::round(value * 10000.0) / 10000.0;
            // The amount beyond the limit it passes; a form value below 0 cannot be.
            const double usl = c.nominal + c.up, lsl = c.nominal + c.low;
            double out = 0.0;
            if (value > usl + 1e-9)
                out = value - usl;
            else if (value < lsl - 1e-9)
                out = value - lsl;
            if (out != 0.0)
                ++out_count;
            std::fprintf(f, "%s\r\n", measurement_line(c, value, out).c_str());
        }
        std::fprintf(f,
                     "\r\n"
                     "-------------------------------------------------------------------------------------------"
                     "---------------------\r\n"
                     "Merkmale gesamt: %d     davon au\xDF"
                     "er Toleranz: %d\r\n"
                     "Pr\xFC"
                     "fer: ______________________    Freigabe: ______________________\r\n",
                     static_cast<int>(part.size()), out_count);
        std::fclose(f);
    }
    std::FILE* ini = std::fopen((folder + "tallybook.ini").c_str(), "wb");
    if (!ini)
        return 1;
    std::fputs(
        "row_header 1\r\nheader_lines 21\r\nfiles ld4711_*.txt\r\nSondertoleranz 1 0 Rund 0,012 0\r\n"
        "Sondertoleranz 2 6 0,015 -0,005\r\n",
        ini);
    return std::fclose(ini) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--part")
        return write_part_series(argv[2], std::stoi(argv[3]));
    if (argc != 4) {
        std::fputs(
            "usage: make_series <folder> <protocols> <characteristics>\n"
            "       make_series --part <folder> <protocols>\n",
            stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const int protocols = std::stoi(argv[2]), characteristics = std::stoi(argv[3]);
    for (int p = 1; p <= protocols; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "p%05d.txt", p);
        std::FILE* f = std::fopen((folder + name).c_str(), "wb");
        if (!f)
            return 1;
        std::fprintf(f, "Messprotokoll\r\nSeriennummer %d\r\n", p);
        for (int h = 3; h <= 21; ++h)
            std::fprintf(f, "Kopfzeile %d\r\n", h);
        for (int c = 0; c < characteristics; ++c) {
            if (c % 4 == 0) {
                std::string line = "     Kreis";
                right(line, 4, std::to_string(c / 4 + 1));
                line.resize(76, ' ');
                std::fprintf(f, "%sBohrung %d \r\n", line.c_str(), c / 4 + 1);
            }
            const double nominal = 10.0 + c, value = nominal + (uniform() - 0.5) * 0.08;
            std::string line = "     X";
            right(line, 4, std::to_string(c % 4 + 1));
            right(line, 20, fixed(nominal));
            right(line, 43, fixed(0.05));
            right(line, 60, fixed(-0.05));
            right(line, 75, fixed(value));
            right(line, 91, fixed(value - nominal));
            right(line, 112, "0.0000");
            std::fprintf(f, "%s\r\n", line.c_str());
        }
        std::fclose(f);
    }
    return 0;
}

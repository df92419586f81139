// Writes a large synthetic protocol printout for timing the converters:
//   make_protocol <file> <megabytes>
// 21 header lines, then elements with one to six measurement lines each,
// runs of one or two range lines, angle lines of both forms, unnumbered
// measurement lines, values out of tolerance and page breaks; Windows-1252
// text with CR LF line ends. The same arguments always give the same file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A small fixed pseudo-random sequence (xorshift), so that runs repeat.
unsigned long long state = 0x9E3779B97F4A7C15ull;
// Returns 0 to bound - 1, so bound must not be 0. Each call moves the shared state on; adding,
// removing or reordering a call anywhere changes the rest of the file written.
unsigned next(unsigned bound)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<unsigned>(state % bound);
}

// Puts text into line so that its last character stands in column `end`.
void right(std::string& line, int end, const std::string& text)
{
    // Columns count from 1: for end 20 and the six characters 12.345, start is 14 and the text
    // fills columns 15 to 20. The text must not be longer than end, as the subtraction is
    // unsigned.
    const std::size_t start = static_cast<std::size_t>(end) - text.size();
    if (line.size() < static_cast<std::size_t>(end))
        line.resize(static_cast<std::size_t>(end), ' ');
    line.replace(start, text.size(), text);
}

void left(std::string& line, int column, const std::string& text)
{
    const std::size_t start = static_cast<std::size_t>(column) - 1;
    if (line.size() < start + text.size())
        line.resize(start + text.size(), ' ');
    line.replace(start, text.size(), text);
}

std::string decimal(double x, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}

std::string angle(double degrees, bool tenths)
{
    // The sign is taken off first and printed on its own, because the whole degrees of -0.1 are 0
    // and would lose it. 0.1 degrees gives d = 0, m = 6, s = 0, and 2.5 gives 2, 30 and 0.
    const bool negative = degrees < 0;
    double rest = negative ? -degrees : degrees;
    const int d = static_cast<int>(rest);
    rest = (rest - d) * 60;
    const int m = static_cast<int>(rest);
    const double s = (rest - m) * 60;
    char text[64];
    if (tenths)
        std::snprintf(text, sizeof text, "%s%d\xB0%02d'%04.1f", negative ? "-" : "", d, m, s);
    else
        std::snprintf(text, sizeof text, "%s%d\xB0%02d'%02d", negative ? "-" : "", d, m, static_cast<int>(s));
    return text;
}

const char* const words[] = {"X", "Y", "Z", "D", "R", "L", "Rund", "Ebenh", "Pos"};
const char* const elements[] = {"Kreis", "Ebene", "Zylinder", "Abstand", "Winkel", "Punkt"};
// An octal escape ends after three digits, so \33012 is one byte followed by the text 12. A hex
// escape would also take in following characters such as 1, 2 or c.
const char* const texts[] = {"Bohrung \33012 H7 ",    "Dichtfl\344che oben ", "Zapfen \33020 g6 ",
                             "Fase 45\260 au\337en ", "Nut \374ber Mitte ",   "Gewinde M8 "};

void measurement_line(std::string& line, int number, bool numbered)
{
    // Nominals and tolerances get 3 or 4 decimals, the actual value, the deviation and the excess
    // one more.
    const int decimals = 3 + static_cast<int>(next(2));
    const double nominal = (static_cast<double>(next(200000)) - 50000.0) / 1000.0;
    const double tolerance = static_cast<double>(1 + next(100)) / 1000.0;
    const double deviation = (static_cast<double>(next(2001)) - 1000.0) / 10000.0;
    // The excess carries no sign: a deviation of -0.05 with a tolerance of 0.02 gives 0.03, and
    // one within the tolerance gives 0.
    const double out = std::abs(deviation) > tolerance ? std::abs(deviation) - tolerance : 0.0;
    // The caller reuses one string, and right and left only lengthen it, so old text would remain
    // without this.
    line.clear();
    if (numbered)
        right(line, 4, std::to_string(number));
    left(line, 6, words[next(9)]);
    right(line, 20, decimal(nominal, decimals));
    right(line, 43, decimal(tolerance, decimals));
    right(line, 60, decimal(-tolerance, decimals));
    right(line, 75, decimal(nominal + deviation, decimals + 1));
    right(line, 91, decimal(deviation, decimals + 1));
    right(line, 112, decimal(out, decimals + 1));
}

void angle_line(std::string& line, int number)
{
    const bool tenths = next(2) == 1;
    const double nominal = static_cast<double>(tenths ? next(10) : next(180));
    // At most 300 seconds either way, about 0.083 degrees. That stays inside the tolerance of 0.1,
    // which is why the last column can be a fixed zero.
    const double deviation = (static_cast<double>(next(601)) - 300.0) / 3600.0;
    line.clear();
    right(line, 4, std::to_string(number));
    left(line, 6, "W");
    right(line, 20, angle(nominal, tenths));
    right(line, 43, angle(0.1, tenths));
    right(line, 60, angle(-0.1, tenths));
    right(line, 75, angle(nominal + std::abs(deviation), tenths));
    right(line, 91, angle(std::abs(deviation), tenths));
    right(line, 112, angle(0.0, tenths));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: make_protocol <file> <megabytes>\n", stderr);
        return 2;
    }
    // Binary mode keeps the CR LF pairs as written; text mode on Windows would add a second CR.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "make_protocol: cannot create %s\n", argv[1]);
        return 1;
    }
    // A megabyte is 1,000,000 bytes here. Text that is no number counts as 0 and leaves just the
    // header and the closing line.
    const long long target = std::atoll(argv[2]) * 1000000LL;
    long long written = 0;
    auto put = [&](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fwrite("\r\n", 1, 2, out);
        written += static_cast<long long>(line.size()) + 2;
    };

    put("Messprotokoll                                                              Seite 1");
    put("");
    put("Firma       : Mustermann Pr\xE4zisionsteile GmbH");
    for (int i = 4; i <= 21; ++i)
        put("Kopfzeile " + std::to_string(i) + " : synthetisches Protokoll f\xFCr Zeitmessungen");

    std::string line;
    int element = 0;
    int measurement = 0;
    int page = 1;
    // The size is tested between elements, so the last one is completed and the file may end
    // somewhat above the target.
    while (written < target) {
        // Runs from 1 to 9999 and then starts again at 1, so the number fits its four columns. It
        // is never 0, which next(element) below relies on.
        element = element % 9999 + 1;
        line.clear();
        right(line, 4, std::to_string(element));
        left(line, 6, elements[next(6)]);
        left(line, 77, texts[next(6)]);
        put(line);
        const unsigned ranges = next(4);  // 0 or 3: none, 1 or 2: that many
        for (unsigned r = 1; r <= ranges && r <= 2; ++r) {
            line.clear();
            left(line, 6, "Bezug");
            // Refers to an element number from 1 up to the current one.
            right(line, 43, std::to_string(1 + next(element)));
            right(line, 60, std::to_string(1 + next(element)));
            right(line, 75, decimal(static_cast<double>(next(100000)) / 1000.0, 3));
            put(line);
        }
        const unsigned count = 1 + next(6);
        for (unsigned m = 0; m < count; ++m) {
            // The counter also advances for a line printed without its number, which leaves a gap
            // in the printed numbers.
            measurement = measurement % 9999 + 1;
            if (next(10) == 0)
                angle_line(line, measurement);
            else
                measurement_line(line, measurement, next(20) != 0);
            put(line);
        }
        if (element % 40 == 0) {
            put("\f"
                "Messprotokoll                                                              Seite " +
                std::to_string(++page));
            put("");
        }
    }
    put("Ende des Protokolls");
    // Closing writes out what is still buffered, so a failure at that point, such as a full disk,
    // gives exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}

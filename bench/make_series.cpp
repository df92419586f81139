// Writes a series of protocol printouts of one part for timing the statistics:
//   make_series <folder> <protocols> <characteristics>
// Each protocol: 21 header lines (with its serial number), then elements of
// four measurements each, the values spread around their nominals; Windows-1252
// text with CR LF line ends. The same arguments always give the same files.
#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: make_series <folder> <protocols> <characteristics>\n", stderr);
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

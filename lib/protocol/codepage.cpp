#include "protocol/codepage.h"

#include <array>
#include <iterator>
#include <utility>

namespace tabulix {

namespace {

struct code_pair {
    unsigned char ansi;
    unsigned char oem;
};

// The first seven pairs are the German letters.
constexpr code_pair code_pairs[] = {
    {0xE4, 0x84},  // a umlaut
    {0xF6, 0x94},  // o umlaut
    {0xFC, 0x81},  // u umlaut
    {0xC4, 0x8E},  // A umlaut
    {0xD6, 0x99},  // O umlaut
    {0xDC, 0x9A},  // U umlaut
    {0xDF, 0xE1},  // sharp s
    {0xB0, 0xF8},  // degree sign
    {0xF8, 0x9B},  // o with stroke
    {0xD8, 0x9D},  // O with stroke
    {0xB5, 0xE6},  // micro sign
    {0xB1, 0xF1},  // plus-minus
};
constexpr std::size_t german_letter_count = 7;

using byte_map = std::array<unsigned char, 256>;

constexpr byte_map make_map(bool to_oem, std::size_t pair_count)
{
    byte_map map{};
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<unsigned char>(i);
    for (std::size_t i = 0; i < pair_count; ++i) {
        const code_pair& p = code_pairs[i];
        if (to_oem)
            map[p.ansi] = p.oem;
        else
            map[p.oem] = p.ansi;
    }
    return map;
}

constexpr byte_map ansi_to_oem_map = make_map(true, std::size(code_pairs));
constexpr byte_map oem_to_ansi_map = make_map(false, std::size(code_pairs));
constexpr byte_map german_letters_map = make_map(true, german_letter_count);

// A table lookup converts every byte exactly once.
void convert(std::string& dest, std::string_view text, const byte_map& map)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    dest = std::move(out);
}

}  // namespace

void ansi_to_oem(std::string& dest, std::string_view text) { convert(dest, text, ansi_to_oem_map); }

void oem_to_ansi(std::string& dest, std::string_view text) { convert(dest, text, oem_to_ansi_map); }

void german_letters_to_oem(std::string& dest, std::string_view text) { convert(dest, text, german_letters_map); }

}  // namespace tabulix

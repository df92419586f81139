// Conversion of texts between the ANSI code page (Windows-1252) of files and
// the OEM code page 850 of the console and of batch files.
//
// Only the German letters and a few symbols are converted: a, o, u with
// umlaut (small and capital), sharp s, degree sign, o with stroke (small and
// capital), micro sign and plus-minus. Every other byte is copied unchanged.
#pragma once

#include <string>
#include <string_view>

namespace tabulix {

// Copies text into dest with the twelve characters turned into their OEM bytes.
// Each source byte is looked at once: the degree sign becomes 0xF8, which is the
// ANSI o with stroke, but is not converted again. dest may be the source.
void ansi_to_oem(std::string& dest, std::string_view text);

// Copies text into dest with the twelve OEM bytes turned back into ANSI.
void oem_to_ansi(std::string& dest, std::string_view text);

// The short form for command texts: converts only the seven German letters
// (a, o, u with umlaut, small and capital, and sharp s) to OEM.
void german_letters_to_oem(std::string& dest, std::string_view text);

}  // namespace tabulix

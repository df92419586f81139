// Command-line tokens and path operations shared by every program.
//
// A blank is a space or a tab. A token is either a run of characters up to the
// next blank or, when its first character is a double quote, the characters
// between that quote and the next one (the quotes are not part of the token).
// Positions are 1-based; 0 means none found. Paths are cut at the platform's
// folder separator (a backslash on Windows, a slash elsewhere).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulix {

// Position of the first double quote / blank / non-blank character at or after
// `start` (a start below 1 counts as 1); 0 when there is none.
int find_quote(std::string_view text, int start);
int find_blank(std::string_view text, int start);
int find_nonblank(std::string_view text, int start);

// Splits off the first token of text. The rest starts at the first non-blank
// character after the token (after its closing quote for a quoted token) and is
// empty when there is none. An empty or all-blank text gives the whole text as
// token. Returns whether the rest is not empty. token and rest may alias text.
bool split_first_token(std::string& token, std::string& rest, std::string_view text);

// The tokens of a command line text by the token rules; token 0 is the
// program. An empty or all-blank text gives that text as its only token.
std::vector<std::string> command_line_tokens(std::string_view command_line);

// The process's command line as tokens (token 0 the program): where programs
// receive one command line text, that text split by the token rules; elsewhere
// the argument vector as the shell gave it. Empty when there is none.
std::vector<std::string> process_command_line();

// The text, in double quotes when it holds a blank or a tab.
std::string quote_if_blank(std::string_view text);

// The text before the last separator; empty when there is none.
std::string path_folder(std::string_view path);
// The text after the last separator; the whole text when there is none.
std::string path_file_name(std::string_view path);
// The text before the last point; the whole name when it has no point or ends
// with its last point.
std::string path_stem(std::string_view name);
// The text from the last point (included) to the end; empty when there is no
// point or the point is the last character.
std::string path_extension(std::string_view name);

// When text begins with a token of digits only and more text follows it, the
// token is removed from text and its value returned. An empty quoted first token
// is dropped and the next token looked at. Otherwise returns 0.
int take_leading_number(std::string& text);

// The program's folder as the command line names it: token 0 up to and including
// its last separator, or the current folder ("." and a separator) when the
// program is named without a folder.
std::string command_line_program_folder();

}  // namespace tabulix

// Launcher mode of the dialog program: started with a command, it runs that
// command in a minimised window, waits for it and ends. A leading number makes
// one of the command's file arguments name a numbered file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tabulix::gui {

// Rewrites a command that begins with a number, in place, and returns the
// number (0 when the command does not begin with one; a leading "0" token is
// only removed). After the number:
// - ".ext arg rest": the program becomes the numbered file with that extension
//   in the folder of arg: "12 .bat C:\jobs\x.txt -x" -> "C:\jobs\0012.bat -x".
// - "prog folder .ext rest" or "prog folder name.ext rest": the folder receives
//   a numbered file with the extension; a bare ".ext" is dropped, a name is kept.
// - "prog name.ext folder rest": the folder receives a numbered file with the
//   extension of name.ext.
// - Otherwise (both or neither argument with an extension) the command becomes
//   empty.
// The folder of an argument is the text before its last separator. An argument
// without any separator lies in the current folder, so its numbered file is
// named without a folder. Tokens that hold a blank are written in double quotes.
int rewrite_numbered_command(std::string& command);

// How launcher mode starts a command (after the rewriting).
struct launch_plan {
    std::string program;                 // the command's first token
    std::string command_line;            // the program (quoted when it holds a blank), a blank, its arguments
    std::vector<std::string> arguments;  // the program and its argument tokens
    std::string interpreter_text;        // the whole command, for the command interpreter
    bool start_program_first = false;    // arguments follow the program: start it directly, and
                                         // only when that fails through the command interpreter
};

// The plan for a rewritten command; none when the command is empty, which
// means that the dialog shows instead.
std::optional<launch_plan> plan_launch(const std::string& command);

// The launcher's argument text: the process command line after the program's
// own token. Where the arguments come as a vector, they are joined by blanks,
// each in double quotes when it holds a blank or is empty; arguments that are
// all blank give an empty text.
std::string launcher_argument_text();

// Runs the command of the argument text as the plan says and waits for it.
// Returns false, having started nothing, when the rewritten command is empty:
// the dialog shows instead.
bool run_launcher(std::string argument_text);

}  // namespace tabulix::gui

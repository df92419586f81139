// scriptcall [ARGUMENTS...]
//
// Runs the batch script stored beside the program under the program's own name
// with the extension ".sys" (a copy of the program named report runs
// report.sys). The script is copied into a folder of the run's own in the
// temporary folder and run there with the program's folder as its first
// parameter and the caller's arguments behind it; the copy and its folder are
// removed afterwards, also when the run is interrupted. Exit code 0 when the
// script could be copied, 1 when not.
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/codepage.h"
#include "protocol/tokens.h"

namespace {

using namespace tabulix;

struct script_call {
    std::string program;                 // the program token as the caller wrote it
    std::string argument_text;           // Windows: the rest of the command line, unchanged
    std::vector<std::string> arguments;  // elsewhere: the arguments as the shell passed them
};

script_call read_command_line()
{
    script_call call;
    if (platform::command_line_is_text) {
        split_first_token(call.program, call.argument_text, platform::command_line_text());
    } else {
        const auto& argv = platform::argument_vector();
        if (!argv.empty())
            call.program = argv[0];
        if (argv.size() > 1)
            call.arguments.assign(argv.begin() + 1, argv.end());
    }
    return call;
}

// Runs the copy: "call COPY FOLDER ARGUMENTS" through the command interpreter
// (the command in the console's code page) on Windows; /bin/sh with the copy,
// the folder and the arguments as they are elsewhere.
void run_copy(const script_call& call, const std::string& copy, const std::string& folder)
{
    if (platform::command_line_is_text) {
        std::string command = "call " + quote_if_blank(copy) + " " + quote_if_blank(folder);
        if (!call.argument_text.empty())
            command += " " + call.argument_text;
        german_letters_to_oem(command, command);
        platform::run_command_interpreter(command);
    } else {
        platform::process_request start;
        start.arguments = {"/bin/sh", copy, folder};
        start.arguments.insert(start.arguments.end(), call.arguments.begin(), call.arguments.end());
        platform::run_and_wait(start);
    }
}

// The program token without ".exe", and its file name.
void program_name(const script_call& call, std::string& base, std::string& name)
{
    base = call.program;
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".exe") == 0)
        base.resize(base.size() - 4);
    name = path_file_name(base);
}

int call_script()
{
    const script_call call = read_command_line();
    std::string base, name;
    program_name(call, base, name);
    const std::string source = base + ".sys";
    // Runs side by side must not meet: each makes its copy in a folder of its
    // own, where the copy keeps its name, so a script still sees that name.
    const std::string temporary = platform::temporary_folder();
    const std::string folder = platform::create_temporary_folder(temporary + name);
    if (folder.empty())
        return frontend::fail("cannot create a folder in", temporary, frontend::file_form::quoted);
    const std::string copy = folder + name + platform::batch_script_extension;
    // Registered before it exists: an interrupted run removes the copy too.
    platform::register_temporary_file(copy);
    const bool copied = platform::copy_script(source, copy);
    if (copied)
        run_copy(call, copy, platform::program_folder());
    platform::remove_file(copy);
    platform::forget_temporary_file(copy);
    platform::remove_folder(folder);
    platform::forget_temporary_file(folder);
    if (!copied)
        return frontend::fail("cannot copy \"" + source + "\" to", copy, frontend::file_form::quoted);
    return 0;
}

}  // namespace

// The answer to --help. Only the program under its own name answers: a copy
// hands every argument to its script.
constexpr const char* help_text =
    "Usage: NAME [ARGUMENTS...]  (NAME: a copy of scriptcall)\n"
    "Copies NAME.sys from the program's folder into the temporary folder and runs\n"
    "it there as a batch script (a shell script on Linux) with the program's\n"
    "folder and ARGUMENTS as its parameters. More: man scriptcall\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    std::string base, name;
    program_name(read_command_line(), base, name);
    tabulix::frontend::set_program_name(name);
    if (name == "scriptcall" && tabulix::frontend::answer_help(help_text))
        return 0;
    return call_script();
}

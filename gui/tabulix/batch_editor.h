// The batch editor of the terminal menu: the batch and shell scripts of the
// current folder listed, the chosen one opened in the settings editor.
// (Windows has plainedit.bat beside the programs for this.)
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tabulix/commands.h"

namespace tabulix::gui {

// The files of the folder (empty: the current one) whose names end in .bat,
// .cmd or .sh (without regard to case), sorted by name.
std::vector<std::string> batch_files(const std::string& folder);

// Lists the batch files of the current folder on `out`, reads the number of
// one from `in` and opens it in host.editor (its words as the program and
// its arguments, the file name as the last argument; no shell), waiting for
// it. Says so when there are no batch files or no editor, and when the
// answer names no file it asks again; an empty answer or the end of the
// input chooses none. Returns the editor's exit code, or -1 when none ran.
int run_batch_editor(const command_host& host, std::FILE* in, std::FILE* out);

}  // namespace tabulix::gui

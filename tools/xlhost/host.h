// Runs a workbook script: the spreadsheet program's objects as far as the
// scripts use them, with workbooks kept by the workbook model.
#pragma once

#include <string>
#include <vector>

#include "xlhost/script.h"

namespace tabulix::xlhost {

// Runs the statements in order until the end or WScript.Quit. False with a
// message (naming the script line) at the first statement that fails; what
// was saved before that stays saved. `sheet_missing`, when given, tells
// whether that statement selected a sheet by a name the workbook lacks.
bool run_script(const std::vector<statement>& script, std::string& error, bool* sheet_missing = nullptr);

}  // namespace tabulix::xlhost

// The two wizards. Each asks its questions, runs the suite's programs and
// says what it made; `debug` is the dialog's "HTML-Debug" box. The exit code
// of the run: 0 when it made what it said (or was cancelled), 1 when a
// conversion failed.
#pragma once

#include "tabassist/questions.h"
#include "tabassist/remembered.h"

namespace tabulix::tabassist {

// Express Wizard: one protocol into a new workbook or a sheet of one.
int sheet_wizard(questions& ask, remembered& last, bool debug);

// Extended Wizard: a script that collects and converts the protocols of
// several folders, written into the target folder and run once.
int multi_wizard(questions& ask, remembered& last, bool debug);

}  // namespace tabulix::tabassist

// Texts between the suite's Windows-1252 world and the local system: names of
// files and folders shown in outputs, and the suite's own texts on a terminal.
// Windows names and consoles stay as they are; on Linux names are UTF-8, and
// so is a terminal whose locale says so.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace tabulix::platform {

// Appends a file or folder name to a Windows-1252 XML or HTML document: `escape`
// appends a run of Windows-1252 text with the document's escaping. Linux: a
// name that is valid UTF-8 is converted, its runs go through `escape` and a
// character Windows-1252 cannot hold becomes a numeric character reference
// ("&#x4E2D;"); any other name goes through `escape` as it is. Windows: the
// name is in the ANSI code page already and goes through `escape` as it is.
// Only for names shown as text: paths handed to programs keep their bytes.
void append_name_to_markup(std::string& out, std::string_view name,
                           const std::function<void(std::string&, std::string_view)>& escape);

// Writes one of the suite's own texts (menu, about text, messages, usage
// texts; Windows-1252) to a terminal stream. Linux: converted to UTF-8 when
// the locale's character set (LC_ALL, LC_CTYPE, LANG) is UTF-8, unchanged
// otherwise. Windows: unchanged. Texts from files or names do not come here.
void put_own_text(std::FILE* stream, std::string_view text);

}  // namespace tabulix::platform

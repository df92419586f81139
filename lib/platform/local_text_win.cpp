// Windows: names arrive in the ANSI code page; the console keeps its behaviour.
#include "platform/local_text.h"

namespace tabulix::platform {

void append_name_to_markup(std::string& out, std::string_view name,
                           const std::function<void(std::string&, std::string_view)>& escape)
{
    escape(out, name);
}

void put_own_text(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace tabulix::platform

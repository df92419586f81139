// Linux: names are UTF-8; the terminal's character set comes from the locale.
#include "platform/local_text.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "platform/charset.h"

namespace tabulix::platform {

namespace {

// Whether the environment's locale uses UTF-8. The program's own locale
// stays "C": it is set only for the question and put back.
bool terminal_is_utf8()
{
    static const bool utf8 = [] {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        const std::string saved = current ? current : "C";
        bool result = false;
        if (std::setlocale(LC_CTYPE, "")) {
            const char* codeset = nl_langinfo(CODESET);
            result = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
        }
        std::setlocale(LC_CTYPE, saved.c_str());
        return result;
    }();
    return utf8;
}

}  // namespace

void append_name_to_markup(std::string& out, std::string_view name,
                           const std::function<void(std::string&, std::string_view)>& escape)
{
    append_utf8_name_to_markup(out, name, escape);
}

void put_own_text(std::FILE* stream, std::string_view text)
{
    if (terminal_is_utf8() && has_high_byte(reinterpret_cast<const unsigned char*>(text.data()), text.size())) {
        std::string converted;
        append_windows_1252_as_utf8(converted, text);
        std::fwrite(converted.data(), 1, converted.size(), stream);
    } else {
        std::fwrite(text.data(), 1, text.size(), stream);
    }
}

}  // namespace tabulix::platform

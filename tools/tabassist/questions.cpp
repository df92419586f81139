#include "tabassist/questions.h"

#include "platform/local_text.h"
#include "platform/textfile.h"

namespace tabulix::tabassist {

std::optional<std::string> questions::answer()
{
    std::fflush(out_);
    std::string line;
    if (!platform::read_answer_line(in_, line))
        return std::nullopt;
    return line;
}

std::optional<std::string> questions::ask(const std::string& prompt, const std::string& proposal)
{
    platform::put_own_text(out_, proposal.empty() ? prompt + ": " : prompt + " [" + proposal + "]: ");
    auto text = answer();
    if (text && text->empty())
        return proposal;
    return text;
}

std::optional<int> questions::choose(const std::string& prompt, const std::vector<std::string>& choices, int proposal)
{
    for (;;) {
        platform::put_own_text(out_, prompt + ":\n");
        for (std::size_t i = 0; i < choices.size(); ++i)
            platform::put_own_text(out_, std::string("  ") + std::to_string(i + 1) + "  " + choices[i] + "\n");
        const auto text = ask(
            "Number", proposal >= 0 && proposal < static_cast<int>(choices.size()) ? std::to_string(proposal + 1) : "");
        if (!text)
            return std::nullopt;
        const bool digits =
            !text->empty() && text->size() < 6 && text->find_first_not_of("0123456789") == std::string::npos;
        const int chosen = digits ? std::stoi(*text) : 0;
        if (chosen >= 1 && chosen <= static_cast<int>(choices.size()))
            return chosen - 1;
        tell(std::string("No choice ") + *text + ".");
    }
}

std::optional<int> questions::ask_count(const std::string& prompt, int proposal)
{
    for (;;) {
        const auto text = ask(prompt, std::to_string(proposal));
        if (!text)
            return std::nullopt;
        if (!text->empty() && text->size() < 6 && text->find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(*text);
        tell(std::string("Not a number of lines: ") + *text + ".");
    }
}

void questions::tell(const std::string& text)
{
    platform::put_own_text(out_, text + "\n");
    std::fflush(out_);
}

}  // namespace tabulix::tabassist

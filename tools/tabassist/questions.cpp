/*
 * Puts the wizards' questions to the user, either as lines in a terminal or as dialog pages, and
 * gives back an empty optional for a cancel. In the terminal a choice is itself a text question
 * for a number. The pages collect told text in told_ and hand it over with the next page, or in a
 * message box at close. The outcome of each page is kept in flags that close and failed read after
 * the wizard has ended.
 */
#include "tabassist/questions.h"

#include "platform/dialogs.h"
#include "platform/local_text.h"
#include "platform/process.h"
#include "platform/textfile.h"

namespace tabulix::tabassist {

std::optional<std::string> terminal_questions::answer()
{
    // The prompt ends without a line end, so it could stay in the buffer while the program waits
    // for input.
    std::fflush(out_);
    std::string line;
    if (!platform::read_answer_line(in_, line))
        return std::nullopt;
    return line;
}

std::optional<std::string> terminal_questions::ask(const std::string& prompt, const std::string& proposal, answer_kind)
{
    platform::put_own_text(out_, proposal.empty() ? prompt + ": " : prompt + " [" + proposal + "]: ");
    auto text = answer();
    // An empty line takes the proposal, while the end of the input stays an empty optional and
    // means cancel.
    if (text && text->empty())
        return proposal;
    return text;
}

std::optional<int> terminal_questions::choose(const std::string& prompt, const std::vector<std::string>& choices,
                                              int proposal)
{
    for (;;) {
        platform::put_own_text(out_, prompt + ":\n");
        for (std::size_t i = 0; i < choices.size(); ++i)
            platform::put_own_text(out_, std::string("  ") + std::to_string(i + 1) + "  " + choices[i] + "\n");
        // Shown counted from 1: proposal 1 of two choices appears as [2], and an empty answer then
        // returns 1. A proposal out of range, such as -1, shows none.
        const auto text = ask(
            "Number", proposal >= 0 && proposal < static_cast<int>(choices.size()) ? std::to_string(proposal + 1) : "");
        if (!text)
            return std::nullopt;
        // At most five digits, so stoi cannot overflow. All else becomes 0, which is no choice,
        // and is asked again.
        const bool digits =
            !text->empty() && text->size() < 6 && text->find_first_not_of("0123456789") == std::string::npos;
        const int chosen = digits ? std::stoi(*text) : 0;
        if (chosen >= 1 && chosen <= static_cast<int>(choices.size()))
            return chosen - 1;
        tell(std::string("No choice ") + *text + ".");
    }
}

// Works for both front ends through the virtual ask and tell. "99999" is taken; "100000", "-3" and
// an empty text are refused and asked again.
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

void terminal_questions::tell(const std::string& text)
{
    platform::put_own_text(out_, text + "\n");
    std::fflush(out_);
}

// Shows the page with what was told since the last one; true on "Next >".
bool page_questions::show(platform::wizard_page& page)
{
    page.caption = caption_;
    page.message = told_;
    // Cleared once the page has its copy, so what is told from here on belongs to the next page.
    told_.clear();
    const auto outcome = platform::show_wizard_page(page);
    // Both flags stay set once they are set, whatever later pages return.
    failed_ = failed_ || outcome == platform::page_outcome::not_shown;
    cancelled_ = cancelled_ || outcome == platform::page_outcome::cancelled;
    return outcome == platform::page_outcome::next;
}

void page_questions::title(const std::string& text)
{
    // "Extended Wizard: Create Script" gives the caption "Extended Wizard" and the message "Create
    // Script."; without ": " the whole text is the caption and nothing is told.
    const std::size_t colon = text.find(": ");
    caption_ = text.substr(0, colon);
    if (colon != std::string::npos)
        tell(text.substr(colon + 2) + ".");
}

std::optional<std::string> page_questions::ask(const std::string& prompt, const std::string& proposal, answer_kind kind)
{
    platform::wizard_page page;
    page.prompt = prompt;
    // Asked again (the answer would not do): the page keeps what was typed.
    page.answer = prompt == last_prompt_ ? last_answer_ : proposal;
    page.browse = kind;
    if (!show(page))
        return std::nullopt;
    // Repetition is known by the prompt alone, so two different text questions in a row need
    // different prompts; else the second would show the first one's answer in place of its
    // proposal.
    last_prompt_ = prompt;
    last_answer_ = page.answer;
    return page.answer;
}

std::optional<int> page_questions::choose(const std::string& prompt, const std::vector<std::string>& choices,
                                          int proposal)
{
    platform::wizard_page page;
    page.prompt = prompt;
    page.choices = choices;
    page.chosen = proposal;
    // A choice ends the run of repeated questions: a text question after it starts from its own
    // proposal.
    last_prompt_.clear();
    if (!show(page))
        return std::nullopt;
    return page.chosen;
}

void page_questions::close()
{
    if (!told_.empty() && !failed_ && !cancelled_)
        platform::message_box(told_, caption_);
    told_.clear();
}

std::unique_ptr<questions> user_questions()
{
    if (platform::wizard_pages_shown && platform::environment("TABULIX_ASSIST_DIALOG") != "prompt")
        return std::make_unique<page_questions>();
    return std::make_unique<terminal_questions>(stdin, stdout);
}

}  // namespace tabulix::tabassist

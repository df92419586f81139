// The wizards' questions. Each question has a prompt and, where the user
// had answered it before or the wizard knows better, a proposal; the user
// answers or cancels. Two front ends: text in the terminal (each answer one
// line of the input, a terminal or standard input in the scripted mode that
// tests use; the end of the input cancels) and, on Windows, dialog pages.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wizard_page.h"

namespace tabulix::tabassist {

// What an answer names: the dialog pages offer the matching way to browse
// for it (`nothing`: a text).
using answer_kind = platform::browse_for;

class questions {
public:
    virtual ~questions() = default;

    // The wizard's name, before its first question.
    virtual void title(const std::string& text) = 0;
    // A text, none when cancelled. The terminal shows the proposal in
    // brackets and takes it for an empty answer; a page has it filled in.
    virtual std::optional<std::string> ask(const std::string& prompt, const std::string& proposal = "",
                                           answer_kind kind = answer_kind::nothing) = 0;
    // One of the choices; the proposal is 0-based (-1: none). The index
    // chosen, none when cancelled.
    virtual std::optional<int> choose(const std::string& prompt, const std::vector<std::string>& choices,
                                      int proposal) = 0;
    // A line for the user: a terminal shows it at once, the dialogs with the
    // next page or, at the end, in a message.
    virtual void tell(const std::string& text) = 0;
    // Whether what the programs the wizard starts print reaches the user
    // (the terminal); else the wizard tells it.
    virtual bool shows_program_output() const = 0;
    // After the wizard: shows what was told since the last question (not
    // when the user cancelled).
    virtual void close() {}
    // Whether a question could not be shown at all (no window system).
    virtual bool failed() const { return false; }

    // A number of lines, asked again until it is one; an empty answer takes
    // the proposal.
    std::optional<int> ask_count(const std::string& prompt, int proposal);
};

// The terminal front end and the scripted mode.
class terminal_questions final : public questions {
public:
    terminal_questions(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

    void title(const std::string& text) override { tell(text); }
    std::optional<std::string> ask(const std::string& prompt, const std::string& proposal = "",
                                   answer_kind kind = answer_kind::nothing) override;
    // The choices listed with their numbers (from 1); the answer is a number.
    std::optional<int> choose(const std::string& prompt, const std::vector<std::string>& choices,
                              int proposal) override;
    void tell(const std::string& text) override;
    bool shows_program_output() const override { return true; }

private:
    std::optional<std::string> answer();

    std::FILE* in_;
    std::FILE* out_;
};

// The dialog pages (where the platform shows them): each question one page,
// what was told shown on the next page and, after the last question, in a
// message.
class page_questions final : public questions {
public:
    // "NAME: WHAT IT DOES": the name is the pages' caption, what it does
    // the first page's message.
    void title(const std::string& text) override;
    std::optional<std::string> ask(const std::string& prompt, const std::string& proposal = "",
                                   answer_kind kind = answer_kind::nothing) override;
    std::optional<int> choose(const std::string& prompt, const std::vector<std::string>& choices,
                              int proposal) override;
    void tell(const std::string& text) override { told_ += (told_.empty() ? "" : "\n") + text; }
    bool shows_program_output() const override { return false; }
    void close() override;
    bool failed() const override { return failed_; }

private:
    bool show(platform::wizard_page& page);

    std::string caption_ = "tabulix";
    std::string told_;
    bool failed_ = false;
    bool cancelled_ = false;
    std::string last_prompt_, last_answer_;  // of the last text question
};

// The front end of this platform: the dialog pages where the platform shows
// them (Windows), unless the environment variable TABULIX_ASSIST_DIALOG is
// "prompt" (the scripted mode); else the terminal, on standard input and
// output.
std::unique_ptr<questions> user_questions();

}  // namespace tabulix::tabassist

// The wizards' questions in text: each question one prompt on the output,
// each answer one line of the input (a terminal, or standard input in the
// scripted mode that tests use). The end of the input cancels the wizard.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tabulix::tabassist {

class questions {
public:
    questions(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

    // A text; an empty answer takes the proposal (shown in brackets when
    // there is one). None at the end of the input.
    std::optional<std::string> ask(const std::string& prompt, const std::string& proposal = "");
    // One of the choices, listed with their numbers (from 1); the answer is a
    // number, an empty answer takes the proposal (0-based; -1: none). The
    // index chosen, none at the end of the input.
    std::optional<int> choose(const std::string& prompt, const std::vector<std::string>& choices, int proposal);
    // A number of lines; an empty answer takes the proposal.
    std::optional<int> ask_count(const std::string& prompt, int proposal);
    // A line for the user.
    void tell(const std::string& text);

private:
    std::optional<std::string> answer();

    std::FILE* in_;
    std::FILE* out_;
};

}  // namespace tabulix::tabassist

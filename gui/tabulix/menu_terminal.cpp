// The main dialog as a menu in the terminal: the dialog's buttons and check
// boxes, one line each, chosen by their key; the commands of the command table.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_names.h"
#include "tabulix/batch_editor.h"
#include "tabulix/commands.h"
#include "frontend/frontend.h"
#include "platform/local_text.h"
#include "platform/system.h"
#include "tabulix/resource.h"
#include "tabulix/view.h"

namespace tabulix::gui {

namespace {

constexpr const char* about_key = "i";
constexpr const char* cancel_key = "q";

// The key of control number `index` (0-based) in the list: 1, 2, ...; the
// cancel button has its own key.
std::string key_of(std::size_t index, const dialog_control& control)
{
    if (control.id == IDCANCEL)
        return cancel_key;
    return std::to_string(index + 1);
}

// Prints the menu's own texts (Windows-1252) in the terminal's character set.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...)
{
    char text[1024];
    std::va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (n > 0)
        platform::put_own_text(stdout, std::string_view(text, std::min<std::size_t>(n, sizeof text - 1)));
}

std::string without_ampersand(std::string text)
{
    std::string plain;
    for (char c : text)
        if (c != '&')
            plain += c;
    return plain;
}

void show_menu(const dialog_choices& choices)
{
    say("\n%s\n\n", TEXT_DIALOG_CAPTION);
    const auto controls = dialog_controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& control = controls[i];
        const std::string key = key_of(i, control);
        if (control.check_box)
            say("  %-3s [%c] %s\n", key.c_str(), check_box_checked(choices, control.id) ? 'x' : ' ', control.text);
        else if (control.id == IDCANCEL)
            say("  %-3s %s\n", key.c_str(), control.text);
        else
            say("  %-3s %-18s %s\n", key.c_str(), control.text, control.note);
        if (i + 2 == controls.size())
            say("  %-3s %s\n", about_key, without_ampersand(TEXT_ABOUT_ENTRY).c_str());
    }
    say("\n> ");
    std::fflush(stdout);
}

void show_about() { say("\n%s\n\n  %s\n", TEXT_ABOUT_CAPTION, TEXT_ABOUT_VERSION); }

bool read_choice(std::string& choice)
{
    char line[512];
    if (!std::fgets(line, sizeof line, stdin))
        return false;
    choice = line;
    const auto first = choice.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        choice.clear();
        return true;
    }
    choice = choice.substr(first, choice.find_last_not_of(" \t\r\n") - first + 1);
    return true;
}

// After a command that closes the menu: what it left for the user, then a
// wait for Enter, so that nothing vanishes unread.
void wait_for_enter()
{
    say("Press Enter to close the menu. ");
    std::fflush(stdout);
    std::string ignored;
    read_choice(ignored);
}

// Runs the command of `control` as the menu's view of the dialog: the
// Settings command gets its settings file first, the Batch-Editor is the
// menu's own, and the Statistics command's outcome is shown before the menu
// closes.
void run_command(const dialog_control& control, const dialog_command& command, const command_host& host)
{
    if (command.how == start_method::batch_editor) {
        run_batch_editor(host, stdin, stdout);
        return;
    }
    if (control.id == IDC_SETTINGS && host.editor.empty()) {
        say("%s: no editor found: set VISUAL or EDITOR, or install nano or vi.\n",
            without_ampersand(control.text).c_str());
        return;
    }
    // Lines that name files: the names as the system gives them.
    if (control.id == IDC_SETTINGS) {
        if (const std::string done = provide_settings_file(host); !done.empty())
            std::fputs((done + "\n").c_str(), stdout);
    }
    std::fflush(stdout);
    const int exit_code = run_dialog_command(command);
    if (exit_code == -1)
        frontend::fail("cannot start", command.command_line);
    if (!command.closes_dialog)
        return;
    if (control.id == IDC_STATISTICS && exit_code == 0) {
        const std::string folder = platform::narrow_path(std::filesystem::current_path()) + platform::path_separator;
        std::fputs(("The report: " + folder + file_names::tallybook_report + "\n").c_str(), stdout);
    }
    wait_for_enter();
}

}  // namespace

void show_main_dialog()
{
    dialog_choices choices;
    const auto controls = dialog_controls();
    const command_host host = current_command_host();
    std::string choice;
    for (;;) {
        show_menu(choices);
        if (!read_choice(choice)) {
            say("\n");
            return;
        }
        if (choice == about_key) {
            show_about();
            continue;
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& control = controls[i];
            if (choice != key_of(i, control))
                continue;
            if (control.id == IDCANCEL)
                return;
            if (set_check_box(choices, control.id, !check_box_checked(choices, control.id)))
                break;
            const auto command = command_for_button(control.id, choices, host);
            if (!command)
                break;
            run_command(control, *command, host);
            if (command->closes_dialog)
                return;
            break;
        }
    }
}

}  // namespace tabulix::gui

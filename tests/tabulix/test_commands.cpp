/*
 * Checks the step from a pressed button to the command it stands for. command_for_button() takes a
 * control id, the state of the check boxes and a description of the host, and returns a command or
 * nothing; the tests compare the result and start no program. The hosts are mostly built by hand,
 * so the Windows and the Linux forms are both checked on either system, while
 * current_command_host() is tested against the environment. Tests that change the current folder
 * or the environment put it back at their end.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tabulix/commands.h"
#include "platform/system.h"
#include "tabulix/resource.h"
#include "support/testsupport.h"

namespace tabulix::gui {
namespace {

// The last member is the folder with the suite's programs. Left empty, it makes the commands use
// bare program names.
const command_host windows_host{true, "C:\\WINDOWS\\system32\\cmd.exe", "notepad", ""};
const command_host linux_host{false, "", "nano -w", ""};

// Sets the boxes through set_check_box(), the same way for both, so the table below also depends
// on that function.
dialog_choices choices_with(bool alternate, bool debug)
{
    dialog_choices choices;
    set_check_box(choices, IDC_ALTERNATE_TOLERANCES, alternate);
    set_check_box(choices, IDC_HTML_DEBUG, debug);
    return choices;
}

TEST(DialogCommands, EachButtonStartsItsCommandLineAsTheCheckBoxesChoose)
{
    constexpr auto process = start_method::process;
    constexpr auto interpreter = start_method::command_interpreter;
    // The wizards take debug as their last argument, 0 or 1, and ignore the alternate box. For the
    // statistics alternate picks the script or the --alternate option, and debug picks the name
    // with a 2: both set give altlimits_book2.vbs on Windows. The blank at the end of
    // tallybook_xlsm.exe is part of the command line. The Windows settings command names
    // notepad.exe itself.
    struct {
        int id;
        bool alternate, debug;
        const command_host& host;
        const char* command_line;
        start_method how;
        int show_state;
        bool closes;
    } const cases[] = {
        {IDC_EXPRESS_WIZARD, false, false, windows_host, "wscript assist_sheet.vbs 0", process, platform::show_shown,
         false},
        {IDC_EXPRESS_WIZARD, true, true, windows_host, "wscript assist_sheet.vbs 1", process, platform::show_shown,
         false},
        {IDC_EXTENDED_WIZARD, false, false, windows_host, "wscript assist_multi.vbs 0", process, platform::show_shown,
         false},
        {IDC_EXPRESS_WIZARD, false, true, linux_host, "tabassist sheet 1", process, platform::show_default, false},
        {IDC_EXTENDED_WIZARD, false, false, linux_host, "tabassist multi 0", process, platform::show_default, false},
        {IDC_STATISTICS, false, false, windows_host, "tallybook_xlsm.exe ", interpreter, platform::show_default, true},
        {IDC_STATISTICS, false, true, windows_host, "tallybook_xlsm2.exe ", interpreter, platform::show_default, true},
        {IDC_STATISTICS, true, false, windows_host, "wscript altlimits_book.vbs", process, platform::show_shown, true},
        {IDC_STATISTICS, true, true, windows_host, "wscript altlimits_book2.vbs", process, platform::show_shown, true},
        {IDC_STATISTICS, false, false, linux_host, "tallybook_xlsm", process, platform::show_default, true},
        {IDC_STATISTICS, false, true, linux_host, "tallybook_xlsm2", process, platform::show_default, true},
        {IDC_STATISTICS, true, false, linux_host, "tallybook_xlsm --alternate", process, platform::show_default, true},
        {IDC_STATISTICS, true, true, linux_host, "tallybook_xlsm2 --alternate", process, platform::show_default, true},
        {IDC_SETTINGS, false, true, windows_host, "C:\\WINDOWS\\system32\\cmd.exe /c notepad.exe tabulix.ini", process,
         platform::show_minimize, false},
        {IDC_SETTINGS, false, false, linux_host, "nano -w tabulix.ini", interpreter, platform::show_default, false},
        {IDC_EXCEL_STATISTICS, true, true, windows_host, "sheetcompare.exe", interpreter, platform::show_default,
         false},
        {IDC_EXCEL_STATISTICS, false, false, linux_host, "sheetcompare", process, platform::show_default, false},
        {IDC_BATCH_EDITOR, false, false, windows_host, "C:\\WINDOWS\\system32\\cmd.exe /c plainedit.bat", process,
         platform::show_minimize, false},
        {IDC_BATCH_EDITOR, false, false, linux_host, "nano -w", start_method::batch_editor, platform::show_default,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.alternate ? " alternate" : "") << (c.debug ? " debug" : "")
                                        << (c.host.windows ? " windows" : " linux"));
        const auto command = command_for_button(c.id, choices_with(c.alternate, c.debug), c.host);
        // Must stop the test here, since the lines below read through the optional.
        ASSERT_TRUE(command);
        EXPECT_EQ(command->command_line, c.command_line);
        EXPECT_EQ(command->how, c.how);
        EXPECT_EQ(command->show_state, c.show_state);
        EXPECT_EQ(command->closes_dialog, c.closes);
        // Only the Linux programs of the suite talk to the menu's terminal.
        EXPECT_EQ(command->shows_its_output, c.how == process && !c.host.windows);
    }
}

TEST(DialogCommands, CheckBoxesSwitchTheVariantsOnAndOffAgain)
{
    dialog_choices choices;
    // Captures the choices by reference, so each call builds the command from the boxes as they
    // stand at that moment.
    auto extended = [&] { return command_for_button(IDC_EXTENDED_WIZARD, choices, windows_host)->command_line; };
    EXPECT_EQ(extended(), "wscript assist_multi.vbs 0");
    EXPECT_TRUE(set_check_box(choices, IDC_HTML_DEBUG, true));
    EXPECT_TRUE(check_box_checked(choices, IDC_HTML_DEBUG));
    EXPECT_EQ(extended(), "wscript assist_multi.vbs 1");
    EXPECT_TRUE(set_check_box(choices, IDC_HTML_DEBUG, false));
    EXPECT_EQ(extended(), "wscript assist_multi.vbs 0");

    auto statistics = [&] { return command_for_button(IDC_STATISTICS, choices, windows_host)->command_line; };
    EXPECT_TRUE(set_check_box(choices, IDC_ALTERNATE_TOLERANCES, true));
    EXPECT_TRUE(check_box_checked(choices, IDC_ALTERNATE_TOLERANCES));
    EXPECT_EQ(statistics(), "wscript altlimits_book.vbs");
    EXPECT_TRUE(set_check_box(choices, IDC_ALTERNATE_TOLERANCES, false));
    EXPECT_FALSE(check_box_checked(choices, IDC_ALTERNATE_TOLERANCES));
    EXPECT_EQ(statistics(), "tallybook_xlsm.exe ");

    // Buttons are no check boxes.
    EXPECT_FALSE(set_check_box(choices, IDC_STATISTICS, true));
    EXPECT_FALSE(check_box_checked(choices, IDC_ALTERNATE_TOLERANCES));
    EXPECT_FALSE(choices.debug);
}

TEST(DialogCommands, EveryListedButtonHasACommandAndNothingElseHasOne)
{
    int buttons = 0;
    for (const auto& control : dialog_controls()) {
        SCOPED_TRACE(control.text);
        // What is neither a check box nor Cancel counts as a command button and must have a
        // command on both hosts; the others must have none.
        const bool command_button = !control.check_box && control.id != IDCANCEL;
        EXPECT_EQ(command_for_button(control.id, {}, windows_host).has_value(), command_button);
        EXPECT_EQ(command_for_button(control.id, {}, linux_host).has_value(), command_button);
        buttons += command_button;
    }
    // A fixed total also catches a button that has dropped out of the list, which the loop alone
    // would not notice.
    EXPECT_EQ(buttons, 6);
    EXPECT_FALSE(command_for_button(IDOK, {}, windows_host));
}

TEST(DialogCommands, LinuxStatisticsComesFromTheProgramFolderFirst)
{
    test::temp_folder programs;
    // An empty file is enough, because the command is only built and not run.
    test::write_file(programs / "tallybook_xlsm2", "");
    const command_host host{false, "", "vi", programs.path()};
    dialog_choices choices;
    set_check_box(choices, IDC_HTML_DEBUG, true);
    EXPECT_EQ(command_for_button(IDC_STATISTICS, choices, host)->command_line, programs / "tallybook_xlsm2");
    // Missing there: the search path.
    set_check_box(choices, IDC_HTML_DEBUG, false);
    set_check_box(choices, IDC_ALTERNATE_TOLERANCES, true);
    // Only the variant with the 2 is in the folder, so the plain name is used without a path and
    // gets its option.
    EXPECT_EQ(command_for_button(IDC_STATISTICS, choices, host)->command_line, "tallybook_xlsm --alternate");
}

TEST(DialogCommands, AScriptMissingInTheCurrentFolderIsTheProgramFoldersCopy)
{
    test::temp_folder programs, work;
    // The blank in the folder name makes quotes necessary. The separator at the end lets file
    // names be appended directly.
    const std::string folder = programs / "my programs" + platform::path_separator;
    std::filesystem::create_directory(programs / "my programs");
    for (const char* name : {"altlimits_book2.vbs", "assist_sheet.vbs", "plainedit.bat", "tallybook_xlsm.exe"})
        test::write_file(folder + name, "");
    const command_host host{true, "cmd.exe", "", folder};
    const std::filesystem::path before = std::filesystem::current_path();
    // The scripts are looked for in the current folder first, so it has to be an empty one for the
    // copies to be chosen.
    std::filesystem::current_path(work.path());
    auto line = [&](int id, bool alternate, bool debug) {
        return command_for_button(id, choices_with(alternate, debug), host)->command_line;
    };
    const std::string quoted = "\"" + folder;
    EXPECT_EQ(line(IDC_STATISTICS, true, true), "wscript " + quoted + "altlimits_book2.vbs\"");
    EXPECT_EQ(line(IDC_STATISTICS, true, false), "wscript altlimits_book.vbs");  // no copy there
    // The quotes enclose just the path. The trailing blank here and the argument 1 in the next
    // check stay outside them.
    EXPECT_EQ(line(IDC_STATISTICS, false, false), quoted + "tallybook_xlsm.exe\" ");
    EXPECT_EQ(line(IDC_EXPRESS_WIZARD, false, true), "wscript " + quoted + "assist_sheet.vbs\" 1");
    EXPECT_EQ(line(IDC_BATCH_EDITOR, false, false), "cmd.exe /c " + quoted + "plainedit.bat\"");
    EXPECT_EQ(line(IDC_SETTINGS, false, false), "cmd.exe /c notepad.exe tabulix.ini");  // the user's settings
    // The current folder's own script comes first.
    test::write_file(work / "altlimits_book2.vbs", "");
    EXPECT_EQ(line(IDC_STATISTICS, true, true), "wscript altlimits_book2.vbs");
    // The checks above are EXPECT, so a failed one still reaches this line. It must run before the
    // temporary folder goes out of scope as the current one.
    std::filesystem::current_path(before);
}

TEST(DialogCommands, HostTakesEditorAndInterpreterFromTheEnvironment)
{
    // The values are saved before the first change, since the environment is shared with the other
    // tests of the process.
    const std::string visual = platform::environment("VISUAL"), editor = platform::environment("EDITOR"),
                      comspec = platform::environment("COMSPEC"), path = platform::environment("PATH");
    // An empty text counts as not set, for the interpreter as well as for the editors.
    platform::set_environment("VISUAL", "");
    platform::set_environment("EDITOR", "");
    platform::set_environment("COMSPEC", "");
    EXPECT_EQ(current_command_host().comspec, "cmd.exe");
    if (!platform::is_windows) {
        // Neither set: the first of sensible-editor, nano, vi that the search
        // path holds; none when it holds none.
        test::temp_folder programs;
        // The search path now holds nothing but the test's folder, so editors installed on the
        // machine cannot change the result.
        platform::set_environment("PATH", programs.path());
        EXPECT_EQ(current_command_host().editor, "");
        // The files are added from the least to the most preferred. Each new one must win over
        // those already there: nano over vi, then sensible-editor over both.
        for (const char* editor_name : {"vi", "nano", "sensible-editor"}) {
            test::write_file(programs / editor_name, "#!/bin/sh\n");
            // Gives the owner the right to execute the file, as a program on the search path has.
            std::filesystem::permissions(programs / editor_name, std::filesystem::perms::owner_all);
            EXPECT_EQ(current_command_host().editor, editor_name);
        }
        platform::set_environment("PATH", path);
    }
    platform::set_environment("EDITOR", "nano");
    platform::set_environment("COMSPEC", "D:\\cmd.exe");
    EXPECT_EQ(current_command_host().editor, "nano");
    EXPECT_EQ(current_command_host().comspec, "D:\\cmd.exe");
    // VISUAL goes before EDITOR, which is still nano here, and its option stays part of the text.
    platform::set_environment("VISUAL", "emacs -nw");
    EXPECT_EQ(current_command_host().editor, "emacs -nw");
    platform::set_environment("VISUAL", visual);
    platform::set_environment("EDITOR", editor);
    platform::set_environment("COMSPEC", comspec);
    EXPECT_EQ(current_command_host().windows, platform::windows_command_forms);
}

}  // namespace
}  // namespace tabulix::gui

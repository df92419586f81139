/*
 * Builds the whole text of a collecting script as one string, for the POSIX shell or for the
 * Windows command interpreter; nothing here runs the script or stores it. collect_script picks the
 * builder by job.shell, and both builders take the exporter's name, its output file and the ending
 * from form_of. Either script loops over the source folders, passes the files found to a convert
 * routine that copies, exports and renames, and runs tallybook once at the end. The two builders
 * follow the same steps, so a change to one usually needs its counterpart in the other.
 */
#include "tabassist/collect_script.h"

#include "platform/file_names.h"

namespace tabulix::tabassist {

namespace {

// Indexed by the numeric value of collect_output, so the rows must stay in the enumerators' order:
// workbook has the value 2 and finds the third row.
constexpr output_form forms[] = {
    {"semicolon table (tabcsv)", "tabcsv", file_names::tabcsv_table, ".csv"},
    {"XML (tabxml)", "tabxml", file_names::tabxml_document, ".xml"},
    {"workbook, into a sheet of a template (tabxlsadd)", "tabxlsadd", file_names::filled_workbook, ".xls"},
    {"AQDEF (tabdfq)", "tabdfq", file_names::tabdfq_file, ".dfq"},
    {"QIF (tabqif)", "tabqif", file_names::tabqif_document, ".qif"},
};

// A text in single quotes for the shell ('\'' for a quote in it).
std::string sh_text(const std::string& text)
{
    // Inside single quotes the shell expands nothing, and only a quote needs care: it's becomes
    // 'it'\''s', which closes the text, adds an escaped quote and opens it again.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A text for a batch file: '%' doubled, so that it stays as it is.
std::string bat_text(const std::string& text)
{
    // For example, 50%.txt becomes 50%%.txt, which the interpreter reads back as 50%.txt when it
    // runs the line.
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

std::string header_comment(const collect_job& job, const char* remark, const char* scheduler)
{
    const output_form& form = form_of(job.output);
    const std::string lines[] = {
        std::string(file_names::collect_script_stem) + (job.shell ? ".sh" : ".bat") +
            ": written by the Extended Wizard of tabulix (tabassist).",
        std::string("Run it again whenever new protocols have come; ") + scheduler + " can run it at set times.",
        "",
        std::string("Copies every protocol (") + job.pattern + ") of the source folders into this folder",
        "under a name of its own: the source's number, '_' and its file name (the",
        "protocols of one measuring program share their protocol number, and their",
        "numbered copies would overwrite each other). Converts each copy here with",
        std::string(form.program) + ", names its output after it (" + form.ending +
            (job.debug ? ", and tabread's table .htm" : "") + ") and skips a",
        "protocol converted before (its copy with the same bytes and its output are",
        "here). At the end tallybook makes the statistics of this folder.",
    };
    // An empty line yields the remark word alone, without a trailing blank.
    std::string text;
    for (const auto& line : lines)
        text += line.empty() ? std::string(remark) + "\n" : std::string(remark) + " " + line + "\n";
    return text;
}

// The exporter's arguments after the program, in the script's own terms.
std::string exporter_arguments(const collect_job& job, bool shell)
{
    // These are references that the script expands at run time; the template and sheet are put in
    // as literal text, and only for the workbook, where they come first.
    const std::string name = shell ? "\"$name\"" : "\"%name%\"";
    const std::string folder = shell ? "\"$target\"" : "\"%target%\"";
    const std::string lines = shell ? "\"$header_lines\"" : "%header_lines%";
    std::string arguments;
    if (job.output == collect_output::workbook)
        arguments = shell ? sh_text(job.template_workbook) + " " + sh_text(job.sheet) + " "
                          : std::string("\"") + bat_text(job.template_workbook) + "\" \"" + bat_text(job.sheet) + "\" ";
    return arguments + folder + " " + name + " " + lines + " 0";
}

std::string shell_script(const collect_job& job)
{
    const output_form& form = form_of(job.output);
    const std::string ending = form.ending;
    std::string s = std::string("#!/bin/sh\n") + header_comment(job, "#", "cron") + "\n";
    // The folders end in their separator, so the script joins names directly. "${bin}tabcsv" needs
    // the braces, since $bintabcsv would name another variable.
    s += std::string("bin=") + sh_text(job.program_folder) + "\n";
    s += std::string("target=") + sh_text(job.target) + "\n";
    s += std::string("header_lines=") + std::to_string(job.header_lines) + "\n";
    s += "converted=0\nskipped=0\nfailed=0\n\n";
    s += "# One protocol: the source's number, the protocol's path.\n";
    s += "convert() {\n";
    s += "    name=\"$1_${2##*/}\"\n";
    s += "    stem=\"${name%.*}\"\n";
    // All three tests must hold to skip: a changed protocol fails cmp, and a missing output forces
    // a new conversion although the copy is there.
    s += std::string("    if [ -f \"$target$name\" ] && [ -f \"$target$stem") + ending +
         "\" ] && cmp -s \"$2\" \"$target$name\"; then\n";
    s += "        skipped=$((skipped + 1))\n        return\n    fi\n";
    s += "    if ! cp \"$2\" \"$target$name\"; then\n";
    s += "        failed=$((failed + 1))\n        return\n    fi\n";
    // The exporter's standard output becomes the number by which its own copies are removed
    // further down.
    s += std::string("    number=$(\"${bin}") + std::string(form.program) + "\" " + exporter_arguments(job, true) +
         ")\n";
    // $? still holds the exporter's exit status here, so no command may come between the
    // assignment and this test.
    s += std::string("    if [ $? -ne 0 ] || [ ! -f \"${target}") + std::string(form.written) + "\" ]; then\n";
    s += "        echo \"not converted: $2\" >&2\n        failed=$((failed + 1))\n        return\n    fi\n";
    // The exporter writes under one fixed name, so the result has to be moved away before the next
    // protocol is converted.
    s += std::string("    mv -f \"${target}") + std::string(form.written) + "\" \"$target$stem" + ending + "\"\n";
    s += "    # The exporter's numbered copies: the file's own name stands for them.\n";
    s += std::string("    rm -f \"$target$number.txt\" \"$target$number") + ending + "\"\n";
    // tabread's table is an extra: if it fails, the protocol still counts as converted.
    if (job.debug) {
        s += std::string("    \"${bin}tabread\" \"$target\" \"$name\" \"$header_lines\" 0 \"${target}") +
             job.tabread_settings + "\" >/dev/null &&\n";
        s += "        mv -f \"${target}tabread.htm\" \"$target$stem.htm\"\n";
    }
    s += "    converted=$((converted + 1))\n}\n\n";
    for (std::size_t i = 0; i < job.sources.size(); ++i) {
        // The folder is quoted but the pattern is not, because the shell must expand it. A pattern
        // without a match stays as literal text, which the -f test then drops.
        s += std::string("for file in ") + sh_text(job.sources[i]) + job.pattern + "; do\n";
        s += std::string("    [ -f \"$file\" ] && convert ") + std::to_string(i + 1) + " \"$file\"\n";
        s += "done\n";
    }
    s += "\n\"${bin}tallybook\" \"$target\" >/dev/null\n";
    s += "echo \"$converted protocols converted, $skipped converted before, $failed failed.\"\n";
    s += "echo \"Statistics: ${target}tallybook.htm\"\n";
    // As the last command, this test sets the script's exit status: 0 when nothing failed,
    // otherwise 1.
    s += "[ \"$failed\" -eq 0 ]\n";
    return s;
}

std::string batch_script(const collect_job& job)
{
    const output_form& form = form_of(job.output);
    const std::string ending = form.ending;
    std::string s = std::string("@echo off\n") + header_comment(job, "rem", "the Task Scheduler") + "\n";
    // The extensions provide set /a, call to a label and forms such as %%~nxF; setlocal keeps the
    // script's variables out of the caller's environment.
    s += "setlocal EnableExtensions\n";
    s += std::string("set \"bin=") + bat_text(job.program_folder) + "\"\n";
    s += std::string("set \"target=") + bat_text(job.target) + "\"\n";
    s += std::string("set header_lines=") + std::to_string(job.header_lines) + "\n";
    s += "set converted=0\nset skipped=0\nset failed=0\n\n";
    // Each source is the current folder while its files are listed (a quoted
    // folder before the pattern is not read alike by every interpreter). The
    // names reach the subroutine in variables, never on call's command line,
    // which would read '%' in a name as a variable, drop '^' and run what
    // follows an '&'.
    for (std::size_t i = 0; i < job.sources.size(); ++i) {
        // The block runs only if pushd succeeds, so an unreachable source is passed over and popd
        // stays paired with it.
        s += std::string("pushd \"") + bat_text(job.sources[i]) + "\" && (\n";
        s += "  for %%F in (" + job.pattern + ") do (\n";
        s += "    set \"source_path=%%~fF\"\n    set \"source_name=%%~nxF\"\n    set \"source_stem=%%~nF\"\n";
        // A subroutine is needed because %name% inside a parenthesised block is expanded once,
        // when the block is read; the lines below :convert are expanded as they run.
        s += "    call :convert " + std::to_string(i + 1) + "\n  )\n";
        s += "  popd\n)\n";
    }
    s += "\n\"%bin%tallybook.exe\" \"%target%\" >nul\n";
    s += "echo %converted% protocols converted, %skipped% converted before, %failed% failed.\n";
    s += "echo Statistics: %target%tallybook.htm\n";
    // Both branches leave the script here, so that it does not run on into :convert.
    s += "if %failed%==0 (exit /b 0) else exit /b 1\n\n";
    s += "rem One protocol: the source's number; its path, name and name without ending\n";
    s += "rem in source_path, source_name, source_stem.\n";
    s += ":convert\n";
    s += "set \"name=%~1_%source_name%\"\n";
    s += "set \"stem=%~1_%source_stem%\"\n";
    s += "if not exist \"%target%%name%\" goto copy\n";
    s += std::string("if not exist \"%target%%stem%") + ending + "\" goto copy\n";
    // errorlevel 1 means 1 or higher, so a difference and a failed comparison both lead to a new
    // copy.
    s += "fc /b \"%source_path%\" \"%target%%name%\" >nul\nif errorlevel 1 goto copy\n";
    s += "set /a skipped+=1\ngoto :eof\n";
    s += ":copy\n";
    s += "copy /y \"%source_path%\" \"%target%%name%\" >nul\nif errorlevel 1 goto failed\n";
    // Variables outlive a call, and for /f sets nothing when the file is empty; without this the
    // previous protocol's number would remain.
    s += "set \"number=\"\n";
    s += std::string("\"%bin%") + form.program + ".exe\" " + exporter_arguments(job, false) + " >\"%target%" +
         file_names::collect_number + "\"\n";
    // usebackq makes the quoted text a file name instead of a string, and an empty delims keeps
    // the line whole. Of several lines the last one counts.
    s += std::string("for /f \"usebackq delims=\" %%N in (\"%target%") + file_names::collect_number +
         "\") do set \"number=%%N\"\n";
    s += std::string("del \"%target%") + file_names::collect_number + "\"\n";
    s += std::string("if not exist \"%target%") + form.written + "\" goto not_converted\n";
    s += std::string("move /y \"%target%") + form.written + "\" \"%target%%stem%" + ending + "\" >nul\n";
    s += "rem The exporter's numbered copies: the file's own name stands for them.\n";
    s += std::string("del \"%target%%number%.txt\" \"%target%%number%") + ending + "\" 2>nul\n";
    if (job.debug) {
        s += std::string("\"%bin%tabread.exe\" \"%target%\" \"%name%\" %header_lines% 0 \"%target%") +
             bat_text(job.tabread_settings) + "\" >nul\n";
        s += "if exist \"%target%tabread.htm\" move /y \"%target%tabread.htm\" \"%target%%stem%.htm\" >nul\n";
    }
    s += "set /a converted+=1\ngoto :eof\n";
    // Runs on into :failed after its message, so the protocol is counted once; a failed copy jumps
    // straight to :failed.
    s += ":not_converted\n";
    s += "rem Through a for variable: its text is never read as commands.\n";
    s += "for %%P in (\"%source_path%\") do echo not converted: %%~P 1>&2\n";
    s += ":failed\n";
    s += "set /a failed+=1\ngoto :eof\n";
    return s;
}

}  // namespace

const output_form& form_of(collect_output output) { return forms[static_cast<int>(output)]; }

// The builders put the pattern into the script unquoted, where a blank, ')' or ';' would end the
// file list or start a command.
bool is_safe_pattern(const std::string& pattern)
{
    if (pattern.empty())
        return false;
    for (char c : pattern) {
        // Plain ranges keep the answer independent of the locale: an umlaut is refused everywhere.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '.' && c != '_' && c != '-' && c != '*' && c != '?')
            return false;
    }
    return true;
}

// job.pattern is used as it stands, so the caller has to put it through is_safe_pattern first.
std::string collect_script(const collect_job& job) { return job.shell ? shell_script(job) : batch_script(job); }

}  // namespace tabulix::tabassist

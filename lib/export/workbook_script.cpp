/*
 * Builds the text of a workbook script from a start, cell statements and an end, and runs the
 * finished script file through a script host. Start and end both choose between a new and an
 * existing workbook by whether the sheet name is empty, so they must be given the same target. The
 * variables the start declares and sets are those the cell and end statements use.
 */
#include "export/workbook_script.h"

#include "platform/system.h"
#include "protocol/encoders.h"

namespace tabulix {

std::string workbook_script_start(const workbook_target& target)
{
    std::string text =
        "Option Explicit\n"
        "DIM objXlApp, objXlWorkbook, objXlSheet ,objXlActiveWorkbook\n"
        "Dim Outputfile\n";
    // A double quote in the folder would end the string literal early.
    text += "Outputfile=\"" + double_quotes(target.path) + "\"\n";
    // The script language ignores case in names, so objXLApp is the objXlApp declared above, as
    // Option Explicit requires.
    text += "Set objXLApp = WScript.CreateObject (\"Excel.Application\")\n";
    if (target.sheet_name.empty()) {
        text += "Set objXlWorkbook = objXlApp.Workbooks.add\n";
        text += "Set objXlSheet = objXlWorkbook.Sheets(1)\n";
    } else {
        text += "Set objXlWorkbook = objXlApp.Workbooks.Open(Outputfile)\n";
        text += "Set objXlSheet = objXlWorkbook.Sheets(\"" + double_quotes(target.sheet_name) + "\")\n";
    }
    text += "Set objXlActiveWorkbook =objXlApp.ActiveWorkbook\n";
    return text;
}

std::string_view workbook_script_end(const workbook_target& target)
{
    // A new workbook has no file yet and needs SaveAs with the path; an opened one is saved where
    // it lies.
    if (target.sheet_name.empty()) {
        return "objXlSheet.Cells(1, 1).Select\n"
               "objXlActiveWorkbook.SaveAs(Outputfile)\n"
               "objXlWorkbook.Close\n"
               "objXlApp.Quit\n"
               "WScript.Quit\n";
    }
    return "objXlActiveWorkbook.Save\n"
           "objXlWorkbook.Close\n"
           "objXlApp.Quit\n"
           "WScript.Quit\n";
}

namespace {

// "objXlSheet.Cells(ROW, COLUMN).Value = " up to the value.
void append_cell_start(std::string& out, int row, int column, cell_comma comma)
{
    out += "objXlSheet.Cells(";
    out += std::to_string(row);
    // For row 5, column 9 gives "Cells(5, 9)" in both forms; column 10 gives "Cells(5, 10)" with
    // cell_comma::blank and "Cells(5,10)" otherwise.
    out += comma == cell_comma::blank || column < 10 ? ", " : ",";
    out += std::to_string(column);
    out += ").Value = ";
}

}  // namespace

// The number goes into the script unquoted and unchecked, so it must already be a valid literal
// with a decimal point, not a comma.
void append_number_cell(std::string& out, int row, int column, std::string_view number, cell_comma comma)
{
    append_cell_start(out, row, column, comma);
    out += number;
    out += '\n';
}

void append_text_cell(std::string& out, int row, int column, std::string_view text, cell_comma comma)
{
    append_cell_start(out, row, column, comma);
    out += '"';
    // The text 5" becomes the literal "5""", which the script reads back as 5".
    out += double_quotes(text);
    out += "\"\n";
}

namespace {

// The script host's exit code, or -1 when it could not be started.
int run_script_host(const std::string& script_path)
{
    platform::process_request request;
    const std::string host = platform::environment("TABULIX_SCRIPT_HOST");
    // The environment variable comes first on every platform, and its host gets none of the
    // cscript switches.
    if (!host.empty())
        request.arguments = {host, script_path};
    else if (platform::windows_command_forms)
        request.arguments = {"cscript", "//nologo", "//B", script_path};
    else
        request.arguments = {platform::program_folder() + "xlhost", script_path};
    request.stdin_file = platform::null_device;
    request.stdout_file = platform::null_device;
    request.stderr_file = platform::null_device;
    request.creation_flags = platform::create_no_window;
    return platform::run_and_wait(request);
}

}  // namespace

host_result run_workbook_script(const std::string& script_path, const std::string& workbook_path)
{
    const int status = run_script_host(script_path);
    // Removed whatever the status, so a failed run leaves no script behind.
    platform::remove_file(script_path);
    // Exit code 0 alone is not enough, since the workbook must also exist. When an existing
    // workbook was opened, the file was there before, so the exit code is what tells.
    if (status == 0 && platform::file_exists(workbook_path))
        return host_result::written;
    return status == script_host_missing_sheet ? host_result::missing_sheet : host_result::failed;
}

}  // namespace tabulix

// The wizard page as a resource dialog of the running program; "Browse..."
// opens the open-file dialog or the folder dialog of the system.
#include "platform/wizard_page.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstring>

#include "platform/wizard_page_ids.h"

namespace tabulix::platform {

namespace {

// Centres the page on the screen's work area, as a modal dialog opens.
void centre(HWND dialog)
{
    RECT area, own;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(dialog, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string text_of(HWND control)
{
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The open-file dialog's list of file types for what is asked (a text of
// name and pattern pairs, each ended by a zero, the list by another).
const char* file_types(browse_for what)
{
    if (what == browse_for::workbook)
        return "Workbooks (*.xls;*.xlsx;*.xlsm)\0*.xls;*.xlsx;*.xlsm\0All files (*.*)\0*.*\0";
    return "Protocols (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
}

// A file chosen in the open-file dialog, which starts at `current` (when the
// dialog does not take that name, it starts empty).
bool browse_file(HWND owner, browse_for what, const std::string& current, std::string& chosen)
{
    for (const std::string& start : {current, std::string()}) {
        char file[4 * MAX_PATH] = {};
        std::strncpy(file, start.c_str(), sizeof file - 1);
        OPENFILENAMEA request;
        std::memset(&request, 0, sizeof request);
        request.lStructSize = sizeof request;
        request.hwndOwner = owner;
        request.lpstrFilter = file_types(what);
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        if (GetOpenFileNameA(&request)) {
            chosen = file;
            return true;
        }
        if (CommDlgExtendedError() == 0)  // cancelled
            return false;
    }
    return false;
}

int CALLBACK folder_dialog_event(HWND dialog, UINT message, LPARAM, LPARAM start)
{
    if (message == BFFM_INITIALIZED && start != 0)
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, start);
    return 0;
}

// A folder chosen in the folder dialog, which starts at `current`.
bool browse_folder(HWND owner, const std::string& prompt, const std::string& current, std::string& chosen)
{
    BROWSEINFOA request;
    std::memset(&request, 0, sizeof request);
    request.hwndOwner = owner;
    request.lpszTitle = prompt.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    request.lpfn = folder_dialog_event;
    request.lParam = reinterpret_cast<LPARAM>(current.c_str());
    LPITEMIDLIST item = SHBrowseForFolderA(&request);
    if (item == nullptr)
        return false;
    char folder[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListA(item, folder) != FALSE;
    CoTaskMemFree(item);
    if (named)
        chosen = folder;
    return named;
}

void browse(HWND dialog, const wizard_page& page)
{
    HWND answer = GetDlgItem(dialog, IDC_WIZARD_ANSWER);
    const std::string current = text_of(answer);
    std::string chosen;
    switch (page.browse) {
    case browse_for::protocol:
    case browse_for::workbook:
        if (browse_file(dialog, page.browse, current, chosen))
            SetWindowTextA(answer, chosen.c_str());
        break;
    case browse_for::folder:
        if (browse_folder(dialog, page.prompt, current, chosen))
            SetWindowTextA(answer, chosen.c_str());
        break;
    case browse_for::folder_list: {
        // One more folder for the list; the dialog starts at the last one.
        const std::size_t last = current.rfind(';');
        std::string start = current.substr(last == std::string::npos ? 0 : last + 1);
        start.erase(0, start.find_first_not_of(' '));
        if (browse_folder(dialog, page.prompt, start, chosen))
            SetWindowTextA(answer, (current.empty() ? chosen : current + ";" + chosen).c_str());
        break;
    }
    case browse_for::nothing: break;
    }
    SetFocus(answer);
}

void initialise(HWND dialog, const wizard_page& page)
{
    SetWindowTextA(dialog, page.caption.c_str());
    SetDlgItemTextA(dialog, IDC_WIZARD_MESSAGE, page.message.c_str());
    SetDlgItemTextA(dialog, IDC_WIZARD_PROMPT, page.prompt.c_str());
    HWND answer = GetDlgItem(dialog, IDC_WIZARD_ANSWER);
    HWND list = GetDlgItem(dialog, IDC_WIZARD_CHOICES);
    const bool listed = !page.choices.empty();
    ShowWindow(answer, listed ? SW_HIDE : SW_SHOW);
    ShowWindow(list, listed ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_WIZARD_BROWSE),
               !listed && page.browse != browse_for::nothing ? SW_SHOW : SW_HIDE);
    if (listed) {
        for (const std::string& choice : page.choices)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
        SendMessageA(list, LB_SETCURSEL, page.chosen >= 0 ? static_cast<WPARAM>(page.chosen) : 0, 0);
        SetFocus(list);
    } else {
        SetWindowTextA(answer, page.answer.c_str());
        SendMessageA(answer, EM_SETSEL, 0, -1);
        SetFocus(answer);
    }
    centre(dialog);
    // Shown here already: a program started hidden (the dialog's starters
    // hide the console window) has its first showing of a window replaced
    // by the hidden state it was started with.
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetForegroundWindow(dialog);
}

// Takes the answer into the page; false when the list has no choice.
bool take_answer(HWND dialog, wizard_page& page)
{
    if (page.choices.empty()) {
        page.answer = text_of(GetDlgItem(dialog, IDC_WIZARD_ANSWER));
        return true;
    }
    const LRESULT chosen = SendDlgItemMessageA(dialog, IDC_WIZARD_CHOICES, LB_GETCURSEL, 0, 0);
    if (chosen == LB_ERR)
        return false;
    page.chosen = static_cast<int>(chosen);
    return true;
}

INT_PTR CALLBACK page_procedure(HWND dialog, UINT message, WPARAM w_param, LPARAM l_param)
{
    auto* page = reinterpret_cast<wizard_page*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, l_param);
        initialise(dialog, *reinterpret_cast<wizard_page*>(l_param));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        switch (LOWORD(w_param)) {
        case IDOK:
            if (take_answer(dialog, *page))
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_WIZARD_BROWSE: browse(dialog, *page); return TRUE;
        case IDC_WIZARD_CHOICES:
            if (HIWORD(w_param) == LBN_DBLCLK && take_answer(dialog, *page))
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

page_outcome show_wizard_page(wizard_page& page)
{
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_WIZARD_PAGE), nullptr,
                                           page_procedure, reinterpret_cast<LPARAM>(&page));
    if (result == IDOK)
        return page_outcome::next;
    return result == IDCANCEL ? page_outcome::cancelled : page_outcome::not_shown;
}

}  // namespace tabulix::platform

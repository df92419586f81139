// The main dialog as a Windows dialog: the resource dialog with the about entry
// in its system menu; its buttons start the commands of the command table.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tabulix/commands.h"
#include "tabulix/resource.h"
#include "tabulix/view.h"

namespace tabulix::gui {

namespace {

// Test and demonstration aid: when TABULIX_DIALOG_CLOSE_MS holds a number of
// milliseconds, the dialog closes itself after that time.
constexpr const char* close_after_variable = "TABULIX_DIALOG_CLOSE_MS";
constexpr UINT_PTR close_timer = 1;

struct main_dialog {
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    dialog_choices choices;
};

// Centres a modal dialog over its owner, or over the screen's work area when
// it has none, as a modal dialog is expected to open.
void centre(HWND dialog)
{
    RECT area;
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (!owner || !GetWindowRect(owner, &area))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT own;
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(dialog, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK about_procedure(HWND dialog, UINT message, WPARAM w_param, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: centre(dialog); return TRUE;
    case WM_COMMAND:
        if (LOWORD(w_param) == IDOK || LOWORD(w_param) == IDCANCEL) {
            EndDialog(dialog, LOWORD(w_param));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void initialise(HWND dialog, main_dialog& state)
{
    state.choices = dialog_choices{};
    // The entry is read as the resource holds it (UTF-16), whatever the ANSI code page.
    wchar_t entry[256];
    if (LoadStringW(state.instance, IDS_ABOUTBOX, entry, static_cast<int>(sizeof entry / sizeof entry[0])) > 0) {
        if (HMENU menu = GetSystemMenu(dialog, FALSE)) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, entry);
        }
    }
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(state.icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state.icon));
    centre(dialog);
    if (const char* close_after = std::getenv(close_after_variable)) {
        const int milliseconds = std::atoi(close_after);
        if (milliseconds > 0)
            SetTimer(dialog, close_timer, static_cast<UINT>(milliseconds), nullptr);
    }
}

bool paint_icon(HWND dialog, const main_dialog& state)
{
    if (!IsIconic(dialog))
        return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    SendMessageA(dialog, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(dialog, &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, state.icon);
    EndPaint(dialog, &paint);
    return true;
}

void clicked(HWND dialog, main_dialog& state, int id)
{
    if (set_check_box(state.choices, id, IsDlgButtonChecked(dialog, id) == BST_CHECKED))
        return;
    const auto command = command_for_button(id, state.choices, current_command_host());
    if (!command)
        return;
    // The dialog does not respond while the command runs.
    run_dialog_command(*command);  // a start that fails passes in silence
    if (command->closes_dialog)
        EndDialog(dialog, IDCANCEL);
}

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM w_param, LPARAM l_param)
{
    auto* state = reinterpret_cast<main_dialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, GWLP_USERDATA, l_param);
        initialise(dialog, *reinterpret_cast<main_dialog*>(l_param));
        return TRUE;
    case WM_SYSCOMMAND:
        if ((w_param & 0xFFF0) == IDM_ABOUTBOX && state) {
            DialogBoxParamA(state->instance, MAKEINTRESOURCEA(IDD_ABOUTBOX), dialog, about_procedure, 0);
            return TRUE;
        }
        return FALSE;
    case WM_PAINT: return state && paint_icon(dialog, *state);
    case WM_QUERYDRAGICON: return state ? reinterpret_cast<INT_PTR>(state->icon) : 0;
    case WM_TIMER:
        if (w_param == close_timer) {
            KillTimer(dialog, close_timer);
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(w_param) == IDOK || LOWORD(w_param) == IDCANCEL) {
            EndDialog(dialog, LOWORD(w_param));
            return TRUE;
        }
        if (HIWORD(w_param) == BN_CLICKED && state) {
            clicked(dialog, *state, LOWORD(w_param));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void show_main_dialog()
{
    main_dialog state;
    state.instance = GetModuleHandleA(nullptr);
    state.icon = LoadIconA(state.instance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    DialogBoxParamA(state.instance, MAKEINTRESOURCEA(IDD_TABULIX_DIALOG), nullptr, dialog_procedure,
                    reinterpret_cast<LPARAM>(&state));
}

}  // namespace tabulix::gui

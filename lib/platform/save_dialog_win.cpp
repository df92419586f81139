// The save-file dialog of Windows.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "platform/save_dialog.h"

namespace tabulix::platform {

bool show_save_dialog(const save_dialog_request& request, std::string& chosen)
{
    chosen.clear();
    if (save_prompt_wanted())
        return show_save_prompt(request, chosen);

    char file[512] = {};
    std::strncpy(file, request.initial_name.c_str(), sizeof file - 1);
    std::string filter = request.filter;
    filter.append(2, '\0');  // the list ends with an empty text in any case

    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // the parameter record of the older form
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(request.filter_index);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = request.initial_folder.c_str();
    ofn.lpstrTitle = request.title.c_str();
    ofn.lpstrDefExt = request.default_extension.c_str();
    ofn.Flags = 0;
    if (!GetSaveFileNameA(&ofn))
        return false;
    chosen = file;
    return true;
}

}  // namespace tabulix::platform

// Helper of scripts/screenshots.sh: brings one page of a running quillWend's sheet to the
// front, as a tap on its tab would, and returns once it has been painted.
// Usage: show_page.exe INDEX DESKTOP [edit|picker|help]   (0 Buttons, 1 Settings, 2 About;
// the Wine desktop quillWend runs on; on the Buttons page "edit" chooses Notes, taps hardware
// button 2 and leaves a new double-click choice pending, "picker" opens the macro picker
// from the press row; "help" taps the page's help icon and waits for the help viewer); exit
// code 0 when shown. A help viewer left open is closed first.
#include <windows.h>

#include <commctrl.h>

#include <cwchar>
#include <cwctype>

#include "device/sheet_remote.h"
#include "platform/device_root.h"

namespace {

constexpr DWORD kWaitMs = 30000;

// Waits for the desktop (made by the program's start) and for the sheet on it.
HWND waitForSheet(const wchar_t* desktopName)
{
    DWORD start = GetTickCount();
    bool onDesktop = desktopName[0] == L'\0';
    while (GetTickCount() - start < kWaitMs) {
        if (!onDesktop) {
            HDESK desktop = OpenDesktopW(desktopName, 0, FALSE, GENERIC_ALL);
            onDesktop = desktop && SetThreadDesktop(desktop);
            if (!onDesktop) {
                Sleep(100);
                continue;
            }
        }
        if (HWND sheet = findQuillWendSheet())
            return sheet;
        Sleep(100);
    }
    return nullptr;
}

// The Buttons page as a user edits it: an application chosen, a button tapped, a change pending.
bool showAnEdit(HWND page)
{
    const int kAppList = 1006, kDoubleList = 1012, kButton2 = 1032;
    if (!chooseListEntry(page, kAppList, L"*Notes", true))
        return false;
    tapPicture(page, kButton2);
    return chooseListEntry(page, kDoubleList, L"File Explorer", false);
}

// The macro picker, opened as the user does: "{Macro}" chosen for the press, its marker tapped.
// The tap is posted, since the picker runs modally inside its handling.
HWND openPicker(HWND page)
{
    const int kPressList = 1011, kPressMarker = 1008;
    HWND list = GetDlgItem(page, kPressList);
    LRESULT index = SendMessageW(list, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"{Ma"));
    if (index == CB_ERR)
        return nullptr;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(kPressList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(kPressMarker, STN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, kPressMarker)));
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(100)) {
        HWND picker = FindWindowW(L"#32770", L"Macros");
        if (picker && IsWindowVisible(picker))
            return picker;
    }
    return nullptr;
}

void closeHelpViewer()
{
    HWND viewer = FindWindowW(L"quillHelpViewer", nullptr);
    if (!viewer)
        return;
    PostMessageW(viewer, WM_COMMAND, IDOK, 0);
    for (DWORD start = GetTickCount(); IsWindow(viewer) && GetTickCount() - start < kWaitMs;)
        Sleep(50);
}

// The page's help icon tapped; the viewer, once it shows its topic.
HWND openHelp(HWND page)
{
    const int kHelpIcon = 1016;
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(kHelpIcon, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, kHelpIcon)));
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(100)) {
        HWND viewer = FindWindowW(L"quillHelpViewer", nullptr);
        HWND text = viewer ? FindWindowExW(viewer, nullptr, L"quillHelpText", nullptr) : nullptr;
        if (text && GetWindowTextLengthW(text) > 0)
            return viewer;
    }
    return nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    anchorToDeviceRoot();
    if (!std::iswdigit(commandLine[0]))
        return 2;
    int index = commandLine[0] - L'0';
    // quillWend's windows are found only from the desktop it runs on.
    wchar_t desktopName[64] = L"";
    wchar_t mode[16] = L"";
    if (std::swscanf(commandLine + 1, L"%63ls %15ls", desktopName, mode) < 1)
        desktopName[0] = L'\0';
    HWND sheet = waitForSheet(desktopName);
    if (!sheet)
        return 1;
    // Page switching and painting need no pointers, so they work across processes.
    SendMessageW(sheet, PSM_SETCURSEL, index, 0);
    HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (!page || SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0) != index)
        return 1;
    closeHelpViewer();
    if (!wcscmp(mode, L"help")) {
        HWND viewer = openHelp(page);
        if (!viewer)
            return 1;
        sheet = viewer;
    }
    if (index == 0 && !wcscmp(mode, L"edit") && !showAnEdit(page))
        return 1;
    if (index == 0 && !wcscmp(mode, L"picker")) {
        HWND picker = openPicker(page);
        if (!picker)
            return 1;
        sheet = picker;
    }
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(sheet, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    return 0;
}

// The run's demo scene and its checks, played on the run device from outside quillWend, as a
// user's taps would: the same notifications a tap on the Buttons page sends.
// Usage: demoPlayer.exe sheet      waits for quillWend's sheet, shown and painted
//        demoPlayer.exe assign     on the default profile, button 1's press starts Notes; OK
//        demoPlayer.exe cancel     ends quillWend with Cancel
//        demoPlayer.exe shown      prints the Buttons page's App and button 1's press
//        demoPlayer.exe front      prints the front window's class and title
//        demoPlayer.exe menus N    waits until N pop-up menus show (a menu and its sub-menus)
// Exit code 0 when done, 1 when the sheet or a choice could not be found.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "device/sheet_remote.h"
#include "platform/device_root.h"
#include "res/resource.h"

namespace {

constexpr DWORD kWaitMs = 30000;

// quillWend's sheet once it shows its Buttons page, painted.
HWND waitForSheet()
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(100)) {
        HWND sheet = findQuillWendSheet();
        if (!sheet)
            continue;
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        if (page && GetDlgItem(page, IDC_COMBO_APP)) {
            RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(sheet, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
            return sheet;
        }
    }
    return nullptr;
}

HWND buttonsPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Hardware button 1's press on the default profile starts Notes: chosen, its marker tapped,
// and OK.
int assign(HWND sheet)
{
    HWND page = buttonsPage(sheet);
    if (!chooseListEntry(page, IDC_COMBO_APP, L"*<Default>", true) && !chooseListEntry(page, IDC_COMBO_APP, L"<Default>", true))
        return 1;
    tapPicture(page, IDC_IMAGE_BUTTON1);
    if (!chooseListEntry(page, IDC_COMBO_PRESS, L"Notes", false))
        return 1;
    tapPicture(page, IDC_IMAGE_SAVE_PRESS);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    return 0;
}

// The list's chosen entry, empty while it has none.
std::wstring chosenEntry(HWND list)
{
    LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    LRESULT length = index == CB_ERR ? CB_ERR : SendMessageW(list, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length <= 0)
        return L"";
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The page fills its lists after it shows: the App list's choice is waited for.
int shown(HWND sheet)
{
    HWND page = buttonsPage(sheet);
    std::wstring app;
    for (DWORD start = GetTickCount(); app.empty() && GetTickCount() - start < kWaitMs; Sleep(100))
        app = chosenEntry(GetDlgItem(page, IDC_COMBO_APP));
    std::printf("app=%ls\npress=%ls\n", app.c_str(), chosenEntry(GetDlgItem(page, IDC_COMBO_PRESS)).c_str());
    return app.empty() ? 1 : 0;
}

int front()
{
    HWND window = GetForegroundWindow();
    wchar_t className[256] = L"", title[256] = L"";
    if (window) {
        GetClassNameW(window, className, 256);
        GetWindowTextW(window, title, 256);
    }
    std::printf("class=%ls title=%ls\n", className, title);
    return 0;
}

BOOL CALLBACK countMenu(HWND window, LPARAM count)
{
    wchar_t className[16];
    if (IsWindowVisible(window) && GetClassNameW(window, className, 16) && !std::wcscmp(className, L"#32768"))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int waitForMenus(int wanted)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(50)) {
        int count = 0;
        EnumWindows(countMenu, reinterpret_cast<LPARAM>(&count));
        if (count >= wanted)
            return 0;
    }
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    anchorToDeviceRoot();
    if (!std::wcscmp(commandLine, L"front"))
        return front();
    if (!std::wcsncmp(commandLine, L"menus ", 6))
        return waitForMenus(static_cast<int>(std::wcstol(commandLine + 6, nullptr, 10)));
    HWND sheet = waitForSheet();
    if (!sheet)
        return 1;
    if (!std::wcscmp(commandLine, L"assign"))
        return assign(sheet);
    if (!std::wcscmp(commandLine, L"shown"))
        return shown(sheet);
    if (!std::wcscmp(commandLine, L"cancel"))
        return PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0) ? 0 : 1;
    return std::wcscmp(commandLine, L"sheet") ? 2 : 0;
}

// The menu is built afresh at each tap from the Start-menu folder, so it always lists what
// the device holds; a program starts through its shortcut, as the shell would start it, unless
// it runs already: then the running one comes forward, as on a handheld.
#include "device/demo_app/start_menu.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "base/settings.h"
#include "platform/running_program.h"

namespace {

// Program ids count up from here, which leaves the lower ones to fixed entries and 0 to
// TrackPopupMenuEx's answer for no choice.
constexpr UINT kFirstProgram = 100;
constexpr UINT kSettingsButtons = 1;

// The two lists run in parallel: the third shortcut added has command id 102, its file in paths[2]
// and its shown name in names[2].
struct MenuEntries {
    std::vector<std::wstring> paths;  // by command id - kFirstProgram
    std::vector<std::wstring> names;
};

// A menu text shows '&' only when it is doubled.
std::wstring menuText(const std::wstring& name)
{
    std::wstring text;
    for (wchar_t c : name) {
        text += c;
        if (c == L'&')
            text += L'&';
    }
    return text;
}

// Folders first, then the shortcuts, each in name order, as the handheld lists them.
void addFolder(HMENU menu, const std::wstring& folder, const std::wstring& prefix, MenuEntries* entries)
{
    std::vector<std::wstring> folders, links;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that cannot be listed adds nothing, so its parent drops the empty sub-menu.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name != L"." && name != L"..")
                folders.push_back(name);
        } else if (name.size() > 4 && !_wcsicmp(name.c_str() + name.size() - 4, L".lnk")) {
            // Only names longer than four characters get here, so cutting the extension off below
            // leaves at least one character.
            links.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(folders.begin(), folders.end());
    std::sort(links.begin(), links.end());
    for (const std::wstring& name : folders) {
        HMENU sub = CreatePopupMenu();
        // All levels share the same entries, which keeps command ids unique across the whole menu.
        // The prefix grows on the way down: link "Chess.lnk" in folder "Games" is recorded as
        // "Games\Chess".
        addFolder(sub, folder + L"\\" + name, prefix + name + L"\\", entries);
        // Once appended, a sub-menu belongs to its parent and is destroyed with it; an empty one
        // is never attached, so it is destroyed here.
        if (GetMenuItemCount(sub) > 0)
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), menuText(name).c_str());
        else
            DestroyMenu(sub);
    }
    for (const std::wstring& link : links) {
        std::wstring name = link.substr(0, link.size() - 4);
        entries->paths.push_back(folder + L"\\" + link);
        entries->names.push_back(prefix + name);
        // The path is already in the list, hence the minus one: the first shortcut gets 100 + 1 -
        // 1 = 100.
        AppendMenuW(menu, MF_STRING, kFirstProgram + entries->paths.size() - 1, menuText(name).c_str());
    }
}

bool startQuillWend()
{
    resolveFolders();
    std::wstring path = std::wstring(InstallFolder) + L"\\quillWend.exe";
    // CreateProcessW may write into its command line, so it gets a string of its own; the quotes
    // keep a path with spaces in one piece.
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, L"C:\\", &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void startShortcut(const std::wstring& path)
{
    if (showRunningProgram(path.c_str()))
        return;
    SHELLEXECUTEINFOW execute = {};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOASYNC;
    execute.lpFile = path.c_str();
    execute.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&execute);
}

}  // namespace

std::wstring showStartMenu(HWND owner, POINT at)
{
    HMENU menu = CreatePopupMenu();
    MenuEntries entries;
    wchar_t programs[MAX_PATH];
    if (SHGetSpecialFolderPathW(nullptr, programs, CSIDL_PROGRAMS, FALSE))
        addFolder(menu, programs, L"", &entries);
    HMENU settings = CreatePopupMenu();
    AppendMenuW(settings, MF_STRING, kSettingsButtons, L"&Buttons");
    if (GetMenuItemCount(menu) > 0)
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"&Settings");
    // A pop-up menu closes on a tap elsewhere only if its owner is the foreground window, and the
    // bar is not activated by the tap itself.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD hands the chosen id back here, and TPM_NONOTIFY keeps the owner from being
    // sent messages about it.
    UINT chosen = TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y,
                                   owner, nullptr);
    DestroyMenu(menu);  // its sub-menus with it
    if (chosen == kSettingsButtons)
        return startQuillWend() ? L"Settings\\Buttons" : L"";
    if (chosen >= kFirstProgram && chosen - kFirstProgram < entries.paths.size()) {
        startShortcut(entries.paths[chosen - kFirstProgram]);
        return entries.names[chosen - kFirstProgram];
    }
    return L"";
}

// Lays out the demo applications' shortcuts in the device's Start-menu folder: one with a
// space in its name, one in a sub-folder, one slow to start, one too slow for a capture to
// wait for, and one name twice in two folders. Run once when a device is laid out; running
// it again replaces them.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "platform/device_root.h"

namespace {

const wchar_t kDemoApp[] = L"C:\\Program Files\\Demo Apps\\demoApp.exe";

struct DemoShortcut {
    const wchar_t* folder;  // under the Start-menu folder
    const wchar_t* name;
    const wchar_t* arguments;
};

const DemoShortcut kShortcuts[] = {
    {L"Programs", L"Notes", L"/class NotesCls /title Notes"},
    {L"Programs", L"File Explorer", L"/class FileExplorerCls /title \"File Explorer\""},
    {L"Programs\\Games", L"Solitaire", L"/class SolitaireCls /title Solitaire"},
    {L"Programs", L"Slow Start", L"/class SlowStartCls /title \"Slow Start\" /delay 3000"},
    {L"Programs", L"Late Riser", L"/class LateRiserCls /title \"Late Riser\" /delay 8000"},
    {L"Programs\\Accessories", L"Calculator", L"/class CalculatorCls /title \"Calculator (Accessories)\""},
    {L"Programs\\Tools", L"Calculator", L"/class CalculatorCls /title \"Calculator (Tools)\""},
};

bool makeShortcut(const std::wstring& folder, const DemoShortcut& shortcut)
{
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    std::wstring path = folder + L"\\" + shortcut.name + L".lnk";
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    link->SetPath(kDemoApp);
    link->SetArguments(shortcut.arguments);
    link->SetWorkingDirectory(L"C:\\Program Files\\Demo Apps");
    IPersistFile* file = nullptr;
    bool saved = false;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        saved = SUCCEEDED(file->Save(path.c_str(), TRUE));
        file->Release();
    }
    link->Release();
    return saved;
}

}  // namespace

int wmain()
{
    anchorToDeviceRoot();
    wchar_t startMenu[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, startMenu, CSIDL_STARTMENU, TRUE))
        return 1;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    int failed = 0;
    for (const DemoShortcut& shortcut : kShortcuts) {
        if (!makeShortcut(std::wstring(startMenu) + L"\\" + shortcut.folder, shortcut)) {
            std::fwprintf(stderr, L"makeShortcuts: %ls not made\n", shortcut.name);
            ++failed;
        }
    }
    CoUninitialize();
    return failed ? 1 : 0;
}

// Lays out the device's Start-menu folder as a handheld has it: the stand-in applications
// (Notes, Calendar, Contacts, Tasks, File Explorer, Calculator, Solitaire) and Wine's own
// Notepad, WordPad, Minesweeper and File Manager. With /fixtures (the tests' devices) it adds
// what the tests need: one slow to start, one too slow for a capture to wait for, and one
// name twice in two folders; without it, it takes those away again. Run when a device is
// laid out; running it again replaces the shortcuts.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "device/shortcuts/shell_link.h"
#include "platform/device_root.h"

namespace {

const wchar_t kDemoApp[] = L"C:\\Program Files\\Demo Apps\\demoApp.exe";
const wchar_t kDemoFolder[] = L"C:\\Program Files\\Demo Apps";
const wchar_t kDocuments[] = L"C:\\My Documents";

struct DemoShortcut {
    const wchar_t* folder;  // under the Start-menu folder
    const wchar_t* name;
    const wchar_t* arguments;  // for the stand-in; null for a program of its own
    const wchar_t* program;
};

const DemoShortcut kDeviceShortcuts[] = {
    {L"Programs", L"Notes", L"/class NotesCls /title Notes", kDemoApp},
    {L"Programs", L"Calendar", L"/class CalendarCls /title Calendar", kDemoApp},
    {L"Programs", L"Contacts", L"/class ContactsCls /title Contacts", kDemoApp},
    {L"Programs", L"Tasks", L"/class TasksCls /title Tasks", kDemoApp},
    {L"Programs", L"File Explorer", L"/class FileExplorerCls /title \"File Explorer\"", kDemoApp},
    {L"Programs\\Accessories", L"Calculator", L"/class CalculatorCls /title Calculator", kDemoApp},
    {L"Programs\\Games", L"Solitaire", L"/class SolitaireCls /title Solitaire", kDemoApp},
    {L"Programs", L"Notepad", nullptr, L"C:\\windows\\system32\\notepad.exe"},
    {L"Programs", L"WordPad", nullptr, L"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe"},
    {L"Programs", L"File Manager", nullptr, L"C:\\windows\\system32\\winefile.exe"},
    {L"Programs\\Games", L"Minesweeper", nullptr, L"C:\\windows\\system32\\winemine.exe"},
};

// The tests' own entries; the first replaces the device's Calculator.
const DemoShortcut kTestShortcuts[] = {
    {L"Programs\\Accessories", L"Calculator", L"/class CalculatorCls /title \"Calculator (Accessories)\"", kDemoApp},
    {L"Programs\\Tools", L"Calculator", L"/class CalculatorCls /title \"Calculator (Tools)\"", kDemoApp},
    {L"Programs", L"Slow Start", L"/class SlowStartCls /title \"Slow Start\" /delay 3000", kDemoApp},
    {L"Programs", L"Late Riser", L"/class LateRiserCls /title \"Late Riser\" /delay 8000", kDemoApp},
};

std::wstring shortcutPath(const std::wstring& startMenu, const DemoShortcut& shortcut)
{
    return startMenu + L"\\" + shortcut.folder + L"\\" + shortcut.name + L".lnk";
}

bool makeShortcut(const std::wstring& startMenu, const DemoShortcut& shortcut)
{
    SHCreateDirectoryExW(nullptr, (startMenu + L"\\" + shortcut.folder).c_str(), nullptr);
    std::wstring path = shortcutPath(startMenu, shortcut);
    return makeShellLink(path.c_str(), shortcut.program, shortcut.arguments,
                         shortcut.arguments ? kDemoFolder : kDocuments);
}

// A test's entry off the device; its folder goes with it once empty (Tools).
void removeTestShortcut(const std::wstring& startMenu, const DemoShortcut& shortcut)
{
    if (!std::wcscmp(shortcut.name, L"Calculator") && !std::wcscmp(shortcut.folder, L"Programs\\Accessories"))
        return;  // the device's own Calculator, made again with its own title
    DeleteFileW(shortcutPath(startMenu, shortcut).c_str());
    RemoveDirectoryW((startMenu + L"\\" + shortcut.folder).c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    anchorToDeviceRoot();
    bool fixtures = argc > 1 && !std::wcscmp(argv[1], L"/fixtures");
    wchar_t startMenu[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, startMenu, CSIDL_STARTMENU, TRUE))
        return 1;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    int failed = 0;
    auto make = [&](const DemoShortcut& shortcut) {
        if (!makeShortcut(startMenu, shortcut)) {
            std::fwprintf(stderr, L"makeShortcuts: %ls not made\n", shortcut.name);
            ++failed;
        }
    };
    for (const DemoShortcut& shortcut : kDeviceShortcuts)
        make(shortcut);
    for (const DemoShortcut& shortcut : kTestShortcuts) {
        if (fixtures)
            make(shortcut);
        else
            removeTestShortcut(startMenu, shortcut);
    }
    CoUninitialize();
    return failed ? 1 : 0;
}

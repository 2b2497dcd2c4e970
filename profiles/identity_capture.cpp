// The capture waits for the launched application on the user-interface thread, in steps of
// 50 ms for about five seconds, and never records or closes a window of this program.
#include "profiles/identity_capture.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>

#include "platform/core_calls.h"
#include "platform/running_program.h"
#include "profiles/record_scan.h"
#include "profiles/text_convert.h"

namespace {

const DWORD kWaitStepMs = 50;
const int kWaitSteps = 101;
// The Today screen already runs; it only has to take the front, which its own thread does.
const int kTodaySteps = 20;

}  // namespace

HWND findTodayScreen()
{
    return FindWindowW(L"DesktopExplorerWindow", L"Desktop");
}

bool isTodayScreen(HWND window)
{
    return window && window == findTodayScreen();
}

namespace {

// today receives the Today screen's window when that was brought forward. With oneCopy a
// program that runs already is brought forward instead, as the Start menu does; a capture
// starts its own copy, which it closes again.
Launch launchByName(const wchar_t* appName, HWND* today, bool oneCopy)
{
    wchar_t startMenu[kPathCapacity] = L"";
    wchar_t sought[kPathCapacity];
    wchar_t found[kPathCapacity] = L"";
    bool formed = joinPath(sought, kPathCapacity, {appName, L".lnk"});
    if (formed && SHGetSpecialFolderPathW(nullptr, startMenu, CSIDL_STARTMENU, FALSE))
        findFile(startMenu, sought, found);
    if (found[0]) {
        if (oneCopy && showRunningProgram(found))
            return Launch::Started;
        SHELLEXECUTEINFOW execute = {};
        execute.cbSize = sizeof execute;
        execute.lpFile = found;
        execute.nShow = SW_SHOWNORMAL;
        // A shortcut whose program is gone fails here, quietly: the shell's own error boxes
        // would belong to no window and run a message loop inside the capture.
        execute.fMask = SEE_MASK_FLAG_NO_UI;
        return ShellExecuteExW(&execute) ? Launch::Started : Launch::Nothing;
    }
    if (std::wcsstr(appName, L"Today Screen") || std::wcsstr(appName, L"Heute")) {
        *today = findTodayScreen();
        if (*today) {
            SetForegroundWindow(*today);
            return Launch::TodayInFront;
        }
    }
    return Launch::Nothing;
}

bool ownWindow(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId == GetCurrentProcessId();
}

}  // namespace

void readModulePath(HWND window, wchar_t* path)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    processImagePath(processId, path, kPathCapacity);
}

namespace {

// This program's window comes back to the front with the keyboard where it was (the list the
// user was storing into), or on the window itself when that control is gone.
void bringBack(HWND noted, HWND focus)
{
    if (noted) {
        SetForegroundWindow(noted);
        SetFocus(focus && IsChild(noted, focus) && IsWindowVisible(focus) ? focus : noted);
    }
}

// The window to read: the launched program's once it is in front, or the Today screen.
// Null when nothing but this program's own window or the Today screen came forward.
HWND windowInFront(Launch launched, HWND noted, HWND today)
{
    HWND front = GetForegroundWindow();
    if (launched == Launch::Started) {
        // No window in front at all is the moment between ours and the new one; the Today
        // screen coming forward meanwhile is the shell, never what a shortcut starts.
        for (int step = 0; step < kWaitSteps && (front == noted || !front || isTodayScreen(front)); ++step) {
            Sleep(kWaitStepMs);
            front = GetForegroundWindow();
        }
        if (front == noted || isTodayScreen(front))
            return nullptr;
    } else {
        // Once in front it cannot take the front again after this program is back there.
        for (int step = 0; step < kTodaySteps && front != today; ++step) {
            Sleep(kWaitStepMs);
            front = GetForegroundWindow();
        }
        front = today;
    }
    // Only another program's window may be recorded, and only what was launched is closed.
    return front && !ownWindow(front) ? front : nullptr;
}

}  // namespace

bool captureIdentity(const wchar_t* appName, CapturedIdentity* captured)
{
    HWND noted = GetForegroundWindow();
    HWND focus = GetFocus();
    HWND today = nullptr;
    Launch launched = launchByName(appName, &today, false);
    if (launched == Launch::Nothing)
        return false;
    HWND front = windowInFront(launched, noted, today);
    if (!front) {
        bringBack(noted, focus);
        return false;
    }

    readModulePath(front, captured->modulePath);
    if (!GetClassNameW(front, captured->windowClass, kPathCapacity))
        captured->windowClass[0] = L'\0';
    if (GetWindowTextW(front, captured->windowTitle, kPathCapacity) <= 0)
        captured->windowTitle[0] = L'\0';
    if (launched == Launch::Started)
        SendMessageW(front, WM_CLOSE, 0, 0);
    bringBack(noted, focus);
    return true;
}

int launchShortcut(const wchar_t* appName)
{
    return launchProgram(appName) == Launch::TodayInFront ? 0 : 1;
}

Launch launchProgram(const wchar_t* appName)
{
    HWND today = nullptr;
    return launchByName(appName, &today, true);
}

void findFile(const wchar_t* folder, const wchar_t* fileName, wchar_t* result)
{
    wchar_t pattern[kPathCapacity];
    if (!joinPath(pattern, kPathCapacity, {folder, L"\\*"}))
        return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        wchar_t path[kPathCapacity];
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (std::wcscmp(found.cFileName, L".") && std::wcscmp(found.cFileName, L"..") &&
                joinPath(path, kPathCapacity, {folder, L"\\", found.cFileName}))
                findFile(path, fileName, result);
        } else if (sameTextIgnoringCase(found.cFileName, fileName)) {
            // A later match, in a folder searched later, replaces this one.
            if (joinPath(path, kPathCapacity, {folder, L"\\", found.cFileName}))
                wcscpy(result, path);
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

int buildIdentityRecord(const wchar_t* windowClass, const wchar_t* modulePath, const wchar_t* windowTitle,
                        char* record)
{
    // Each text in the device's 8-bit form, as much as a record could hold of it.
    char texts[3][kRecordLimit];
    const wchar_t* wide[3] = {windowClass, modulePath, windowTitle};
    int lengths[3];
    for (int i = 0; i < 3; ++i)
        lengths[i] = toAnsiFitting(wide[i], texts[i], kRecordLimit);
    return writeRecord(texts[0], lengths[0], texts[1], lengths[1], texts[2], lengths[2], record);
}

// Finding, starting and notifying the companion mapper.
#include "base/companion.h"

#include "base/paths.h"
#include "base/settings.h"

namespace {
// Slept on the caller's thread even when the launch failed; the window is then looked up just once
// more, so a slower companion gets no reload message.
const DWORD kLaunchPauseMs = 1000;
}

HWND findCompanion()
{
    return FindWindowW(kCompanionClass, kWindowTitle);
}

void notifyCompanion(UINT message)
{
    if (HWND companion = findCompanion())
        PostMessageW(companion, message, 0, 0);
}

void startCompanion()
{
    HWND companion = findCompanion();
    if (!companion) {
        wchar_t path[kPathCapacity];
        if (joinPath(path, kPathCapacity, {InstallFolder, L"\\quillWarp.exe"})) {
            STARTUPINFOW startup = {};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION process = {};
            if (CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
                // Gives up the handles alone; the companion runs on.
                CloseHandle(process.hThread);
                CloseHandle(process.hProcess);
            }
        }
        Sleep(kLaunchPauseMs);
        companion = findCompanion();
    }
    if (companion)
        PostMessageW(companion, MSG_CONFIG_RELOAD, 0, 0);
}

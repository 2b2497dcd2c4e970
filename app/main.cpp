// quillWend's process entry: one instance at a time, start-up, the message loop, the end.
#include <windows.h>

#include "app/main_window.h"
#include "base/companion.h"
#include "base/log.h"
#include "platform/device_root.h"
#include "platform/running_program.h"
#include "profiles/app_profiles.h"
#include "ui/sheet.h"

namespace {

// Held from the entry until the main window exists: a second start at the same moment (a
// double tap on the icon) waits here for the first instead of missing its window.
const wchar_t kStartingMutex[] = L"quillWendStarting";
// The first start's start-up, the profile list read among it, takes well under this.
constexpr DWORD kStartWaitMs = 30000;

// Brings the running quillWend forward; false when none runs. Its main window stands behind
// the sheet: the sheet comes forward (or the picker or question it has open), whole, as it was.
bool showRunningInstance()
{
    HWND running = FindWindowW(kMainWindowClass, kWindowTitle);
    if (!running)
        return false;
    bringForward(running);
    return true;
}

void endStart(HANDLE starting, bool holding)
{
    if (holding)
        ReleaseMutex(starting);
    if (starting)
        CloseHandle(starting);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    HANDLE starting = CreateMutexW(nullptr, FALSE, kStartingMutex);
    DWORD waited = starting ? WaitForSingleObject(starting, kStartWaitMs) : WAIT_FAILED;
    // An abandoned mutex is a start that ended without a window: this one takes over. A
    // start still not done after the wait leaves this one nothing to do either.
    bool holding = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if ((starting && !holding) || showRunningInstance()) {
        endStart(starting, holding);
        return 0;
    }
    anchorToDeviceRoot();

    appState.mainWindow = initInstance(instance);
    endStart(starting, holding);
    if (!appState.mainWindow) {
        writeLog("** quillWend cannot start! **");
        return 0;
    }
    writeLog("quillWEND started");
    setHelpBase();
    startCompanion();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (isSheetMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    writeLog("Shutdown quillWend...");
    freeAppProfiles();
    return static_cast<int>(message.wParam);
}

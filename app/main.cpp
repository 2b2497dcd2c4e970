// quillWend's process entry: one instance at a time, start-up, the message loop, the end.
#include <windows.h>

#include "app/companion.h"
#include "app/log.h"
#include "app/main_window.h"
#include "platform/device_root.h"
#include "profiles/app_profiles.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    if (FindWindowW(L"quillWENDCls", L"quillWend")) {
        if (HWND running = FindWindowW(L"quillWENDCls", L"quillWend"))
            SetForegroundWindow(running);
        return 0;
    }
    anchorToDeviceRoot();

    appState.mainWindow = initInstance(instance);
    if (!appState.mainWindow) {
        writeLog("** quillWend cannot start! **");
        return 0;
    }
    writeLog("quillWEND started");
    setHelpBase();
    startCompanion();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    writeLog("Shutdown quillWend...");
    freeAppProfiles();
    return static_cast<int>(message.wParam);
}

// The companion mapper's entry: one instance, anchored to the device's root, running until
// its window is closed.
#include <windows.h>

#include <cwchar>
#include <string>

#include "app/settings.h"
#include "mapper/companion_window.h"
#include "mapper/journal.h"
#include "platform/device_root.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    anchorToDeviceRoot();
    if (FindWindowW(L"quillWARPCls", L"quillWend"))
        return 0;
    resolveFolders();
    CompanionOptions options = {};
    options.dryRun = commandLine && _wcsicmp(commandLine, L"/dryrun") == 0;
    if (!createCompanionWindow(instance, options))
        return 1;
    journalLine("start pid=" + std::to_string(GetCurrentProcessId()) + (options.dryRun ? " dry run" : ""));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

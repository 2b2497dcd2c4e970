// The companion mapper's entry: one instance, anchored to the device's root, running until
// its window is closed or it is told to quit.
#include <windows.h>

#include <cwchar>
#include <string>

#include "base/library_failure.h"
#include "base/companion_messages.h"
#include "base/settings.h"
#include "mapper/companion_window.h"
#include "mapper/journal.h"
#include "platform/device_root.h"

namespace {

// quillWarp.exe /pause or /resume: the setting is stored, and the running companion told and
// waited for. 0 when it took the change up, 2 when none runs (it takes it up at its start),
// 1 when the setting could not be stored.
int switchPause(bool paused)
{
    if (!storeDisabled(paused)) {
        journalLine(std::string(paused ? "pause" : "resume") + ": the setting could not be stored");
        return 1;
    }
    HWND running = FindWindowW(kCompanionClass, kWindowTitle);
    DWORD_PTR answer = 0;
    if (running && SendMessageTimeoutW(running, RegisterWindowMessageW(kPauseMessageName), 0, 0, SMTO_ABORTIFHUNG,
                                       5000, &answer) && answer) {
        return 0;
    }
    journalLine(std::string(paused ? "pause" : "resume") + ": no companion running; it takes the setting up when it starts");
    return 2;
}

// quillWarp.exe /quit: the running companion lets go of every key it sent down and ends.
// 0 when it took the message and has ended, 1 when it took it but still runs after 5 s, 2
// when none runs.
int quitRunning()
{
    HWND running = FindWindowW(kCompanionClass, kWindowTitle);
    DWORD processId = 0;
    if (running)
        GetWindowThreadProcessId(running, &processId);
    HANDLE process = processId ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
    DWORD_PTR answer = 0;
    bool taken = running && SendMessageTimeoutW(running, RegisterWindowMessageW(kQuitMessageName), 0, 0,
                                                SMTO_ABORTIFHUNG, 5000, &answer) && answer;
    bool ended = true;
    if (process) {
        if (taken)
            ended = WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
        CloseHandle(process);
    }
    if (taken && !ended) {
        journalLine("quit: the companion took it but has not ended");
        return 1;
    }
    if (taken)
        return 0;
    journalLine("quit: no companion running");
    return 2;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    setLibraryFailureLog(L"quillWarp");
    anchorToDeviceRoot();
    if (commandLine && (_wcsicmp(commandLine, L"/pause") == 0 || _wcsicmp(commandLine, L"/resume") == 0))
        return switchPause(_wcsicmp(commandLine, L"/pause") == 0);
    if (commandLine && _wcsicmp(commandLine, L"/quit") == 0)
        return quitRunning();
    if (FindWindowW(kCompanionClass, kWindowTitle))
        return 0;
    resolveFolders();
    CompanionOptions options = {};
    options.dryRun = commandLine && _wcsicmp(commandLine, L"/dryrun") == 0;
    rememberProfileFiles();  // what the companion reads now is no news to its first announcement
    if (!createCompanionWindow(instance, options))
        return 1;
    // The device's keyboard driver waits on it (and then on this process) to learn that a
    // companion runs; kept for the companion's life, so a driver starting later still sees it.
    HANDLE started = CreateEventW(nullptr, FALSE, FALSE, L"quillWarpStarted");
    if (started)
        SetEvent(started);
    journalLine("start pid=" + std::to_string(GetCurrentProcessId()) + (options.dryRun ? " dry run" : "") +
                (companionPaused() ? " paused" : ""));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (started)
        CloseHandle(started);
    return 0;
}

// Helper of tests/e2e/interrupted_save.sh and library_failure.sh: one profile save as the
// Buttons page makes it. Usage: save_probe.exe prepare | save | save-running-out MICROSECONDS
// ("prepare" writes Notes' old profile; "save" loads it, stores "A7" in slot 5 and saves it,
// as the storage allows, exit code 0; "save-running-out" saves "A7" and "A8" by turns until
// memory runs out on another thread after that long, which ends the probe as it ends the
// programs: exit code 3 and a line in the log).
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <new>

#include "base/settings.h"
#include "platform/device_root.h"
#include "profiles/profile_store.h"
#include "profiles/text_convert.h"

namespace {

// Ends the probe as memory running out ends the programs: the programs' own operator new is
// asked for more than any heap has, after `delay` microseconds.
DWORD WINAPI runOutOfMemory(void* delay)
{
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    do
        QueryPerformanceCounter(&now);
    while ((now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart < reinterpret_cast<INT_PTR>(delay));
    volatile std::size_t size = SIZE_MAX / 2;
    ::operator delete(::operator new(size));
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    anchorToDeviceRoot();
    resolveFolders();
    clearProfileBuffers();
    wchar_t* name = copyWide(L"Notes");
    loadProfile(kAppBuffer, name);
    if (!std::wcscmp(commandLine, L"prepare")) {
        // The old profile: press of button 1 set, with its record, as a save leaves it.
        setSlot(0, kAppBuffer, "A1");
        appendRecord("\xA7\xA7NotesCls\xA7" "C:\\Program Files\\Demo Apps\\demoApp.exe\xA7Notes");
    } else if (!std::wcscmp(commandLine, L"save")) {
        setSlot(5, kAppBuffer, "A7");
    } else if (!std::wcsncmp(commandLine, L"save-running-out ", 17)) {
        // Saves alternating changes until memory runs out on another thread and ends it.
        INT_PTR delay = std::wcstol(commandLine + 17, nullptr, 10);
        if (HANDLE thread = CreateThread(nullptr, 0, runOutOfMemory, reinterpret_cast<void*>(delay), 0, nullptr))
            CloseHandle(thread);
        for (int i = 0; i < 100000; ++i) {
            setSlot(5, kAppBuffer, i % 2 ? "A8" : "A7");
            saveProfile(L"Notes", kAppBuffer, false, false);
        }
        return 1;
    } else {
        return 2;
    }
    saveProfile(L"Notes", kAppBuffer, false, false);
    return 0;
}

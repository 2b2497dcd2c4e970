// Figures, not a test: the companion's private memory while it waits, beside a plain Win32
// program that only runs a message loop (this program started with "loop", built the way the
// programs are). Run on a device (device/run_in_device.sh): starts both, lets them settle,
// prints each one's private bytes and working set, then ends both.
#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "platform/text_format.h"

namespace {

const wchar_t kLoopClass[] = L"plainLoopCls";

int runLoop(HINSTANCE instance)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kLoopClass;
    RegisterClassW(&windowClass);
    CreateWindowW(kLoopClass, L"plain loop", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

// Starts the command line and waits (10 s at most) for its window of the class.
HANDLE startAndWait(wchar_t* commandLine, const wchar_t* windowClass)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    for (int i = 0; i < 200 && !FindWindowW(windowClass, nullptr); ++i)
        Sleep(50);
    return process.hProcess;
}

// Private bytes as Windows counts them: the committed pages of the process's own (heap, stacks,
// written data), walked with VirtualQueryEx; Wine leaves GetProcessMemoryInfo's count at 0.
void report(const char* name, HANDLE process)
{
    SIZE_T privateBytes = 0, imageBytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (char* at = nullptr; process && VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
         at = static_cast<char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            privateBytes += region.RegionSize;
        if (region.State == MEM_COMMIT && region.Type == MEM_IMAGE)
            imageBytes += region.RegionSize;
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    char line[200];
    if (process && GetProcessMemoryInfo(process, &counters, sizeof counters))
        formatText(line, sizeof line, "%-32s private %6lu KB, images %6lu KB, working set %6lu KB\n", name,
                   static_cast<unsigned long>(privateBytes / 1024), static_cast<unsigned long>(imageBytes / 1024),
                   static_cast<unsigned long>(counters.WorkingSetSize / 1024));
    else
        formatText(line, sizeof line, "%-32s not measured\n", name);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    if (!std::wcscmp(commandLine, L"loop"))
        return runLoop(instance);
    SetCurrentDirectoryW(L"C:\\");
    wchar_t self[MAX_PATH], loopLine[MAX_PATH + 8];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    formatWide(loopLine, MAX_PATH + 8, L"\"%ls\" loop", self);
    wchar_t companionLine[] = L"\"C:\\Program Files\\quillWEND\\quillWarp.exe\"";
    HANDLE companion = startAndWait(companionLine, L"quillWARPCls");
    HANDLE loop = startAndWait(loopLine, kLoopClass);
    // Measured once both wait for input in their message loops.
    for (HANDLE process : {companion, loop})
        if (process)
            WaitForInputIdle(process, 10000);
    report("quillWarp.exe, waiting", companion);
    report("a plain message loop, waiting", loop);
    PostMessageW(FindWindowW(kLoopClass, nullptr), WM_QUIT, 0, 0);
    wchar_t quitLine[] = L"\"C:\\Program Files\\quillWEND\\quillWarp.exe\" /quit";
    if (HANDLE quit = startAndWait(quitLine, L"none"))
        CloseHandle(quit);
    for (HANDLE process : {companion, loop}) {
        if (process) {
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    return 0;
}

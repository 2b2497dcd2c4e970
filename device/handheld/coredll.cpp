// Stand-in for the handheld's core library, coredll.dll: its kernel, window manager, graphics,
// registry and C runtime, on the test device mostly the desktop's own, forwarded by its export
// list (make_forwarders.py). Its own are the calls whose handheld form differs from the
// desktop's: UnregisterFunc1, the wide-name export lookup, the command line without the
// program's name, the process pseudo-handle 0x42, events set through EventModify, the silent
// key flag, the low bit of SetForegroundWindow, key-up hot keys (hot_keys.cpp), a process opened
// without access rights and named through the module call, and the audio driver's settings.
// Journals UnregisterFunc1 and AudioUpdateFromRegistry calls.
//
// UnregisterFunc1 takes a hot key away from whoever holds it. On this device only the
// companion mapper holds keys, so the call asks its window to let go of the key (the registered
// message "quillDeviceUnregisterFunc1", wParam the modifiers, lParam the key) and waits for
// that. Journaled as "UnregisterFunc1 mod=0xMMMM key=0xKK".
#include <windows.h>

#include "device/journal.h"
#include "platform/core_calls.h"
#include "platform/text_format.h"

namespace {

// The handheld's pseudo-handle of the calling process (GetCurrentProcess is a header call there).
const HANDLE kHandheldCurrentProcess = reinterpret_cast<HANDLE>(0x42);
constexpr DWORD kSilentKey = 0x0004;
constexpr DWORD kEventPulse = 1, kEventReset = 2, kEventSet = 3;

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI UnregisterFunc1(UINT modifiers, UINT key)
{
    char line[64];
    formatText(line, sizeof line, "UnregisterFunc1 mod=0x%04X key=0x%02X", modifiers, key);
    appendJournal(L"coredll", line);
    static const UINT releaseMessage = RegisterWindowMessageW(L"quillDeviceUnregisterFunc1");
    if (HWND companion = FindWindowW(L"quillWARPCls", L"quillWend")) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(companion, releaseMessage, modifiers, key, SMTO_ABORTIFHUNG, 1000, &answer);
    }
    return TRUE;
}

// The handheld's entry is handed the arguments only; so is its command line.
LPWSTR WINAPI ownGetCommandLineW()
{
    return commandLineArguments(GetCommandLineW());
}

BOOL WINAPI ownTerminateProcess(HANDLE process, UINT code)
{
    return TerminateProcess(process == kHandheldCurrentProcess ? GetCurrentProcess() : process, code);
}

// As the desktop build looks an export up by a wide name.
FARPROC WINAPI ownGetProcAddressW(HMODULE module, LPCWSTR name)
{
    return getProcAddressW(module, name);
}

void WINAPI ownAudioUpdateFromRegistry()
{
    appendJournal(L"coredll", "AudioUpdateFromRegistry");
}

BOOL WINAPI ownEventModify(HANDLE event, DWORD action)
{
    if (action == kEventSet)
        return SetEvent(event);
    if (action == kEventReset)
        return ResetEvent(event);
    return action == kEventPulse && PulseEvent(event);
}

// The handheld's silent flag is the desktop's KEYEVENTF_UNICODE; the desktop's keys make no click.
void WINAPI ownKeybdEvent(BYTE key, BYTE scan, DWORD flags, ULONG_PTR extra)
{
    keybd_event(key, scan, flags & ~kSilentKey, extra);
}

// The low bit asks for the window's last active pop-up, as the handheld's shell brings a
// program forward.
BOOL WINAPI ownSetForegroundWindow(HWND window)
{
    auto bits = reinterpret_cast<ULONG_PTR>(window);
    if (bits & 1)
        window = GetLastActivePopup(reinterpret_cast<HWND>(bits & ~static_cast<ULONG_PTR>(1)));
    return SetForegroundWindow(window);
}

// The handheld takes no access rights (they must be 0) and gives every right.
HANDLE WINAPI ownOpenProcess(DWORD access, BOOL inherit, DWORD processId)
{
    return OpenProcess(access ? access : PROCESS_ALL_ACCESS, inherit, processId);
}

// Given a process handle for the module, the handheld names that process's image.
DWORD WINAPI ownGetModuleFileNameW(HMODULE module, LPWSTR path, DWORD capacity)
{
    DWORD length = GetModuleFileNameW(module, path, capacity);
    if (length || !module)
        return length;
    DWORD size = capacity;
    return QueryFullProcessImageNameW(reinterpret_cast<HANDLE>(module), 0, path, &size) ? size : 0;
}

}  // extern "C"

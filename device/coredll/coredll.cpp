// Stand-in for the handheld's core library as far as quillWend looks into it: UnregisterFunc1,
// which takes a hot key away from whoever holds it. On this device only the companion mapper
// holds keys, so the call asks its window to let go of the key (the registered message
// "quillDeviceUnregisterFunc1", wParam the modifiers, lParam the key) and waits for that.
// Journals each call as "UnregisterFunc1 mod=0xMMMM key=0xKK".
#include <windows.h>

#include <cstdio>

#include "device/journal.h"

extern "C" __declspec(dllexport) BOOL WINAPI UnregisterFunc1(UINT modifiers, UINT key)
{
    char line[64];
    std::snprintf(line, sizeof line, "UnregisterFunc1 mod=0x%04X key=0x%02X", modifiers, key);
    appendJournal(L"coredll", line);
    static const UINT releaseMessage = RegisterWindowMessageW(L"quillDeviceUnregisterFunc1");
    if (HWND companion = FindWindowW(L"quillWARPCls", L"quillWend")) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(companion, releaseMessage, modifiers, key, SMTO_ABORTIFHUNG, 1000, &answer);
    }
    return TRUE;
}

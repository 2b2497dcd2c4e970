// Stand-in for the handheld's core library as far as quillWend looks into it: UnregisterFunc1,
// which takes a hot key away from whoever holds it. Journals each call as
// "UnregisterFunc1 mod=0xMMMM key=0xKK".
#include <windows.h>

#include <cstdio>

#include "device/journal.h"

extern "C" __declspec(dllexport) BOOL WINAPI UnregisterFunc1(UINT modifiers, UINT key)
{
    char line[64];
    std::snprintf(line, sizeof line, "UnregisterFunc1 mod=0x%04X key=0x%02X", modifiers, key);
    appendJournal(L"coredll", line);
    return TRUE;
}

// Calls the handheld's headers supply over exported ones, as macros or inline functions: the
// desktop toolchain's headers declare them as imports, so this build gives each import slot
// (__imp__NAME@SIZE) our own form of it. GetCurrentProcessId and GetCurrentThreadId, which the
// handheld's headers read from the kernel's data page, stay imports: the test device's coredll
// has them. With a Windows CE toolchain's own headers none of this is needed.
#include <windows.h>

#include "platform/handheld_names.h"

#if defined(UNDER_CE) && defined(QUILL_OWN_HANDHELD_DECLARATIONS)

namespace {

// The handheld's pseudo-handle of the calling process.
HANDLE WINAPI currentProcess()
{
    return reinterpret_cast<HANDLE>(0x42);
}

constexpr DWORD kEventSet = 3;  // EventModify's "set"

BOOL WINAPI setEvent(HANDLE event)
{
    return EventModify(event, kEventSet);
}

LPVOID WINAPI lockResource(HGLOBAL resource)
{
    return resource;  // a resource is its data on the handheld
}

BOOL WINAPI checkDlgButton(HWND dialog, int id, UINT check)
{
    SendDlgItemMessageW(dialog, id, BM_SETCHECK, check, 0);
    return TRUE;
}

INT_PTR WINAPI dialogBoxParam(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    HRSRC found = FindResourceW(instance, name, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    if (!loaded)
        return -1;
    return DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(lockResource(loaded)), owner, procedure,
                                   parameter);
}

BOOL WINAPI textExtentPoint(HDC dc, LPCWSTR text, int length, LPSIZE size)
{
    return GetTextExtentExPointW(dc, text, length, 0, nullptr, nullptr, size);
}

}  // namespace

// The import slots the programs' calls go through, named as the 32-bit toolchain names them.
extern "C" {
__attribute__((used)) void* currentProcessSlot asm("__imp__GetCurrentProcess@0") = reinterpret_cast<void*>(currentProcess);
__attribute__((used)) void* setEventSlot asm("__imp__SetEvent@4") = reinterpret_cast<void*>(setEvent);
__attribute__((used)) void* lockResourceSlot asm("__imp__LockResource@4") = reinterpret_cast<void*>(lockResource);
__attribute__((used)) void* checkDlgButtonSlot asm("__imp__CheckDlgButton@12") = reinterpret_cast<void*>(checkDlgButton);
__attribute__((used)) void* dialogBoxParamSlot asm("__imp__DialogBoxParamW@20") = reinterpret_cast<void*>(dialogBoxParam);
__attribute__((used)) void* textExtentPointSlot asm("__imp__GetTextExtentPoint32W@16") = reinterpret_cast<void*>(textExtentPoint);
}

#endif

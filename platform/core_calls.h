// Core calls of the handheld that the desktop lacks or spells differently: looking up an
// export by a wide name, hot-key modifiers, the help request, starting a program by its bare
// file name.
#pragma once
#include <windows.h>

#ifndef UNDER_CE
// The handheld's hot-key modifier for a key-release hot key; no desktop modifier has it.
constexpr UINT MOD_KEYUP = 0x1000;
#endif

// GetProcAddressW of the handheld: an export looked up by its wide name; null when absent.
FARPROC getProcAddressW(HMODULE module, const wchar_t* name);

// The handheld's modifiers for a hardware key held as a hot key: key-up for the pad's centre
// (0x0D), the Windows key for the hardware buttons and function keys (0x70 and above), none
// otherwise. quillWend and the companion mapper hold and release keys with the same ones.
UINT handheldHotKeyModifiers(UINT code);

// The modifiers to give RegisterHotKey for the handheld's modifiers: the desktop refuses
// MOD_KEYUP, so it is dropped there.
UINT platformHotKeyModifiers(UINT handheldModifiers);

// Posts the help request (WM_HELP without a HELPINFO) to a window, as a tap on a help icon
// does on the handheld. The desktop will not post WM_HELP, whose lParam is a pointer there,
// so it is sent instead.
void postHelpRequest(HWND window);

// Starts a program of the device's Windows folder by its file name ("peghelp.exe") with the
// given command line and default process settings, and closes its handles at once; false
// when it could not be started.
bool startDeviceProgram(const wchar_t* fileName, const wchar_t* commandLine);

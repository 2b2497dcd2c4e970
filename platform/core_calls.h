// Core calls of the handheld that the desktop lacks or spells differently: looking up an
// export by a wide name, hot-key modifiers, the help request, starting a program by its bare
// file name; and the desktop's calls that the handheld has in another form: a process's image,
// a message's time, texts compared letter by letter, a registry key's whole tree.
#pragma once
#include <windows.h>

#include "platform/handheld_names.h"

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

// The full path of the image the process with this id runs, at most capacity characters
// with its end; false (and an empty path) when it cannot be read.
bool processImagePath(DWORD processId, wchar_t* path, DWORD capacity);

// The time of the message the window's thread took last, on GetTickCount's clock. The
// handheld keeps none: there it is the time the message is taken in.
DWORD messageTime();

// Whether two texts are the same letter for letter, capitals and small letters alike,
// whatever the language's rules (CompareStringOrdinal's ignoring case).
bool textsEqualIgnoringCase(const wchar_t* a, const wchar_t* b);

// Deletes the subkey `name` of `parent` with all the keys and values below it (RegDeleteTreeW's
// form, which the handheld lacks); false when something of it stays.
bool deleteKeyTree(HKEY parent, const wchar_t* name);

// The desktop's end of a session, which the handheld does not have: true when the message is
// one of its two, with the answer the window gives and whether the session ends now.
bool isSessionEnd(UINT message, WPARAM wParam, LRESULT* answer, bool* ending);

// A command line past the program's name (quoted or not) and the blanks after it: the handheld
// hands a program only that.
wchar_t* commandLineArguments(wchar_t* commandLine);

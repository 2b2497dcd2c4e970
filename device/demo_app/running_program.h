// What a Start-menu shortcut starts, found running: a handheld's Start menu brings a running
// program forward instead of starting it again.
#pragma once
#include <windows.h>

#include <string>

// Brings forward the main window (or the dialog it has open) of a running program that the
// shortcut starts, the same executable with the same arguments; false when none runs with a
// window shown. COM must be initialised on the calling thread.
bool showRunningProgram(const std::wstring& shortcut);

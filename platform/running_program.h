// One copy of a program, whoever starts it: a start of a Start-menu program that runs already
// brings the running one forward, as the handheld's Start menu does. The Start menu of the
// device's shell and the companion's program actions share this rule.
#pragma once
#include <windows.h>

// Brings the window forward, or the dialog it has open (its last active pop-up): a program's
// main window stands behind its full-screen dialogs.
void bringForward(HWND window);

// Brings forward the main window (or the dialog it has open) of a running program that the
// shortcut (a .lnk file's path) starts: the same executable with the same arguments. False
// when none runs with a window shown. On the handheld a program started again hands over to
// the running one itself, so this is always false there.
bool showRunningProgram(const wchar_t* shortcut);

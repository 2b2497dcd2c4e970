// The Today screen's navigation bar: always on top across the top of the screen, with Start at
// its left, the name of the program in front, and the OK (Done) button of a full-screen dialog
// that asked for one. It follows the front window through the notices of the shell's hook in
// every program, never polling, and has each program's main window fill the screen below it.
#pragma once
#include <windows.h>

// Makes the bar over the Today screen and sets the shell's hook; false when the bar cannot be
// made. COM must be initialised on the calling thread (the Start menu reads shortcuts).
bool createShellBar(HINSTANCE instance, HWND today);

// Takes the shell's hook away again; the bar goes with its thread's windows.
void endShellBar();

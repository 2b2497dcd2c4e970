// Where the device's shell puts each program's main window (shown, owned by none, on the
// desktop, not a tool window, not the shell's own): one the user can size fills the area
// between the navigation bar and the bottom of the screen; one of a fixed size is moved inside
// that area, and made smaller only where it is larger.
#pragma once
#include <windows.h>

// Fits the window, if it is a program's main window not in its place yet. A program that keeps
// sizing its window back is left alone after a few fittings.
void fitProgram(HWND window);

// Forgets what was fitted of a window that goes.
void forgetProgram(HWND window);

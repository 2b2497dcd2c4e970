// Where the device's shell puts each program's top-level windows: a main window (shown, owned by
// none, on the desktop, not a tool window, not the shell's own) the user can size fills the
// area between the navigation bar and the bottom of the screen; one of a fixed size is moved
// inside that area, and made smaller only where it is larger; a window it owns (a dialog) that
// would reach over the bar is moved down below it. Nothing but the shell's own windows and
// passing pop-ups (menus, open lists) lies over the bar.
#pragma once
#include <windows.h>

// Places a window that is about to show for the first time, before it is drawn: called in the
// program's own thread (the shell's hook), so that it never shows over the bar at all.
void placeBeforeShowing(HWND window);

// Fits the window, if it is a program's main window not in its place yet (it was moved or sized
// after it showed). A program that keeps sizing its window back is left alone after a few
// fittings.
void fitProgram(HWND window);

// Forgets what was fitted of a window that goes.
void forgetProgram(HWND window);

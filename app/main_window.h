// The process's main window, class "quillWENDCls" titled "quillWend": host of the container
// dialog (and through it the property sheet), and the place where the shutdown happens.
#pragma once
#include <windows.h>

#include "ui/app_state.h"

// Registers the class, loads folders, settings and profiles, and creates the main window;
// null when the window (or its container dialog) could not be created.
HWND initInstance(HINSTANCE instance);

LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Empties the media player's own hardware-button assignments, which would fight the remapping.
void resetMediaPlayerKeys();

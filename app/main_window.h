// The process's main window, class "quillWENDCls" titled "quillWend": host of the container
// dialog (and through it the property sheet), and the place where the shutdown happens.
#pragma once
#include <windows.h>

struct AppState {
    HINSTANCE instance;
    HWND mainWindow;
    HWND containerDialog;  // non-null until the shutdown has run; guards it to run once
    wchar_t helpBase[100];  // prefix of every help command line
};
extern AppState appState;

// Registers the class, loads folders, settings and profiles, and creates the main window;
// null when the window (or its container dialog) could not be created.
HWND initInstance(HINSTANCE instance);

LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the help base from the language setting: German help for lang 1, English otherwise.
void setHelpBase();

// Empties the media player's own hardware-button assignments, which would fight the remapping.
void resetMediaPlayerKeys();

// What the pages know of the program they run in: its instance, its main window (the owner of
// their dialogs) and the help base. The main window (app/) fills it in at start-up.
#pragma once
#include <windows.h>

struct AppState {
    HINSTANCE instance;
    HWND mainWindow;
    HWND containerDialog;  // non-null until the shutdown has run; guards it to run once
    wchar_t helpBase[100];  // prefix of every help command line
};
extern AppState appState;

// Sets the help base from the language setting: German help for lang 1, English otherwise.
void setHelpBase();

// The macro and shortcut picker: the modal dialog in which the argument of a "{Macro}" or
// "{Shortcut}" action is chosen. In macro mode its macros can be renamed, deleted and recorded.
#pragma once
#include <windows.h>

enum PickerMode { Shortcut = 0, Macro = 1 };

constexpr int kPickerResultCapacity = 100;

struct PickerState {
    PickerMode mode;                          // set by the caller before the picker opens
    wchar_t result[kPickerResultCapacity];    // the chosen name; emptied on opening, set by OK
    int selection;                            // the item the list shows selected; -1 for none
    HWND window;                              // the picker while it is open
};
extern PickerState pickerState;

// Runs the picker modally over the main window; true when a name was chosen (it is then in
// pickerState.result, ending with ".mac" in macro mode).
bool runPicker(PickerMode mode);

INT_PTR CALLBACK pickerDlgProc(HWND picker, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the list view with the macros of the profile folder (refresh: emptied first).
void fillMacroList(HWND list, bool refresh);
// Fills the list view with the names of the shortcut list (refresh: emptied first).
void fillShortcutList(HWND list, bool refresh);

// The Buttons page, where profiles are edited, and the end of the sheet: the page handles
// the sheet's OK and Cancel for the whole program. Its lower half, choosing a button and
// storing a gesture's action, is in ui/button_slots.
#pragma once
#include <windows.h>

#include "ui/buttons_page_state.h"

INT_PTR CALLBACK buttonsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the App list (or none) and the gesture lists (each or none) from the Start-menu tree
// under folder; at top level the lists are emptied first and get their fixed entries.
void fillStartMenuLists(const wchar_t* folder, HWND appList, HWND pressList, HWND doubleList, HWND holdList,
                        bool topLevel);

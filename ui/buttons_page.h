// The Buttons page, where profiles are edited, and the end of the sheet: the page handles
// the sheet's OK and Cancel for the whole program.
#pragma once
#include <windows.h>

#include "ui/page_pictures.h"

struct ButtonsPageState {
    HWND window;                          // the page, from its creation to its end
    HBITMAP pictures[kPagePictureCount];  // bitmaps 109-124 in resource order
    HBITMAP markerClean;                  // 139: nothing to store
    HBITMAP markerPending;                // 140: a change waits to be stored
};
extern ButtonsPageState buttonsPageState;

INT_PTR CALLBACK buttonsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

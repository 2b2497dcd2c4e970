// The keyboard as a user gives it to the sheet: real key events through the input queue to
// the focused control, and this thread's messages pumped the way the program's main loop
// pumps them, the sheet's dialog handling first.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "ui/sheet.h"

namespace keyboard_driver {

// Dispatches what is waiting as the main loop does.
void pumpAsTheProgram();

// Pumps as the main loop does until the condition holds or the time is up.
template <typename Condition>
bool waitUntil(Condition condition, DWORD timeoutMs)
{
    DWORD startTick = GetTickCount();
    for (;;) {
        pumpAsTheProgram();
        if (condition())
            return true;
        if (GetTickCount() - startTick >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// A key pressed and let go, with Shift or Ctrl held around it when asked.
void press(WORD key, bool shift = false, bool control = false);
// Each character typed as the keyboard types it.
void type(const std::wstring& text);

// The control with the keyboard focus; for the edit field of a list, the list.
HWND focusedControl();
// Its control id, or -1.
int focusedId();

// The control's pixels as it is drawn now (nothing redrawn for the look), row by row from
// column fromX.
std::vector<COLORREF> drawnPixels(HWND control, int fromX = 0);
// How many pixels differ between two pictures of the same control (-1 for pictures of two sizes).
int differing(const std::vector<COLORREF>& one, const std::vector<COLORREF>& other);

}  // namespace keyboard_driver

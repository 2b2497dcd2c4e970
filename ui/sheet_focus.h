// Where the keyboard focus goes whenever quillWend comes to the front: onto a control of the
// page shown, never its main window or the sheet's tab strip, where the pad's keys and Tab
// would do nothing for the page.
#pragma once
#include <windows.h>

// Follows the sheet's activation from its start: each time it comes to the front, the
// control of the page shown that had the focus gets it again, or else the page's first tab
// stop.
void followSheetFocus(HWND sheet);

// quillWend's main window got the focus (it came to the front itself, or was brought there):
// the focus goes on to the page shown, by the same rule, and the sheet comes to the front.
void focusShownPage();

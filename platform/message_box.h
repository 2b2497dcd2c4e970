// quillWend's questions and notes as the handheld shows them: a modal box no wider than the
// screen, its text wrapped and whole, its title whole.
#pragma once
#include <windows.h>

// The handheld's MessageBoxW. The desktop's own box is laid out for a desktop screen and runs
// off a 240-pixel one, so the desktop build makes a box of its own: a dialog ("#32770") with
// the text in a static control and the same buttons, button ids and result as MessageBoxW
// (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_DEFBUTTON1-3; icons are not drawn).
int deviceMessageBox(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags);

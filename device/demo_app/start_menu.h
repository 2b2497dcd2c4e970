// The Today screen's Start menu, as a person taps it on the handheld: the Start-menu programs
// (their folders as sub-menus) and Settings -> Buttons, which starts quillWend.
#pragma once
#include <windows.h>

#include <string>

// Shows the menu below the point (screen coordinates) and does what was chosen; returns the
// chosen entry's name ("Notes", "Settings\Buttons"), or an empty string when none was.
std::wstring showStartMenu(HWND owner, POINT at);

// A combo box's open list as wide as its widest entry: a program or action name is read
// whole, not cut at the box's own width, and the list stays on the screen.
#pragma once
#include <windows.h>

// Sets the open list's width from its entries, measured with the list's own font, before it
// opens (at CBN_DROPDOWN, when the box's place on the screen is final). Never narrower than
// the box; never past the right edge of the screen's work area.
void fitOpenList(HWND list);

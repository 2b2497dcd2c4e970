// A window's place among the others, from the calls the handheld has (it has no GetAncestor
// and no GetTopWindow): the same answers on both.
#pragma once
#include <windows.h>

// The top-level window a window belongs to (GetAncestor's GA_ROOT).
HWND rootWindow(HWND window);
// That window's owner's, and so on to the one no one owns (GetAncestor's GA_ROOTOWNER).
HWND rootOwnerWindow(HWND window);
// The top-level window at the top of the order (GetTopWindow(nullptr)).
HWND topWindow();

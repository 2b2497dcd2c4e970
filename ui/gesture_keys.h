// The gesture lists as the keyboard reaches them: a text typed into a list's edit field is a
// change like a chosen entry, and Escape in an open list shows its stored action again.
#pragma once
#include <windows.h>

// Makes the page's three gesture lists answer Escape while open and take typed texts up to
// a slot's length; called once the page's lists exist. Texts typed into them need no more
// than the page's notifications.
void watchGestureKeys(HWND page);

// A gesture list's edit field changed (CBN_EDITCHANGE): when the user typed it, the text
// waits for the marker like a chosen entry.
void onGestureTyped(HWND page, int gesture);

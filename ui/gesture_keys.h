// The gesture lists as the keyboard reaches them: a text typed into a list's edit field is a
// change like a chosen entry, Escape in an open list shows its stored action again, an opened
// list starts on the entry its field shows, and a field not typed into shows its text's start.
#pragma once
#include <windows.h>

// Makes the page's three gesture lists answer Escape while open, open on the entry their
// field shows, show their fields from the start and take typed texts up to a slot's length;
// called once the page's lists exist. Texts typed into them need no more
// than the page's notifications.
void watchGestureKeys(HWND page);

// A gesture list's edit field changed (CBN_EDITCHANGE): when the user typed it, the text
// waits for the marker like a chosen entry.
void onGestureTyped(HWND page, int gesture);

// A gesture list left: its field shows the start of its text, with nothing selected (a text
// left selected would look like a second focus).
void showFieldStart(HWND list);

// The Buttons page, where profiles are edited, and the end of the sheet: the page handles
// the sheet's OK and Cancel for the whole program. Its lower half, choosing a button and
// storing a gesture's action, is in ui/button_slots.
#pragma once
#include <windows.h>

#include "ui/page_pictures.h"

constexpr int kAppNameCapacity = 200;
constexpr int kGestureCount = 3;
// ButtonIndex values: 0-4 the hardware buttons, 5-9 the pad's up, down, left, right, centre.
constexpr int kFirstPadDirection = 5;
constexpr int kButtonCount = 10;

struct ButtonsPageState {
    HWND window;                          // the page, from its creation to its end
    HBITMAP pictures[kPagePictureCount];  // bitmaps 109-124 in resource order
    HBITMAP markerClean;                  // 139: nothing to store
    HBITMAP markerPending;                // 140: a change waits to be stored
    wchar_t startMenuPath[MAX_PATH];      // the Start-menu folder the lists are filled from
    bool showingDefault;                  // the default profile is shown (App list position 0)
    // The shown application: its App-list entry without the "*"; keeps its last value after
    // a switch to the default profile, emptied when a profile is deleted.
    wchar_t currentAppName[kAppNameCapacity];
    bool profileChanged;      // options, or an application's slots, changed since load or save
    bool ignoreDefault;       // check box 1014: the application's DisableDefault
    bool navDisabled;         // check box 1050: taps on the pad are ignored
    bool defaultNavDisabled;  // the default profile's DisableNavigation as last loaded or saved
    int selectedButton;       // ButtonIndex whose slots the gesture lists show
    unsigned pendingGestures;  // bit g: gesture g chosen in its list and not yet stored
};
extern ButtonsPageState buttonsPageState;

// The page's own pictures: the sixteen button and pad pictures and the two markers.
constexpr int kOwnedPictureCount = kPagePictureCount + 2;
void collectOwnedPictures(HBITMAP (&owned)[kOwnedPictureCount]);

INT_PTR CALLBACK buttonsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Asks whether the pending gestures are to be stored (they are, or their markers go back to
// "nothing to store"); afterwards none is pending. Does nothing while none is.
void resolvePendingGestures(HWND page);

// Enables or disables the three gesture rows; hidden hides the double-click and hold rows
// (a pad direction has a press only), otherwise they are shown.
void setGestureRows(HWND page, bool enabled, bool hidden);

// Fills the App list (or none) and the gesture lists (each or none) from the Start-menu tree
// under folder; at top level the lists are emptied first and get their fixed entries.
void fillStartMenuLists(const wchar_t* folder, HWND appList, HWND pressList, HWND doubleList, HWND holdList,
                        bool topLevel);

// What the Buttons page knows while it is up: the shown profile, the selected button, the
// gestures waiting to be stored and the page's pictures. Shared by the page and its lower half
// (ui/button_slots), and read by the picker and macro recording.
#pragma once
#include <windows.h>

#include "profiles/slot_bytes.h"
#include "ui/page_pictures.h"

constexpr int kAppNameCapacity = 200;
// The first of the pad's buttons (kButtonCount in the profile's bytes).
constexpr int kFirstPadDirection = 5;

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

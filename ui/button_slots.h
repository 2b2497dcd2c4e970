// The lower half of the Buttons page: choosing a hardware button or a pad direction, showing
// its press, double-click and hold slots, and storing a gesture's new action.
#pragma once
#include <windows.h>

#include "profiles/profile_store.h"

// Asks whether the pending gestures are to be stored (they are, or their markers go back to
// "nothing to store"); afterwards none is pending. Does nothing while none is.
void resolvePendingGestures(HWND page);

// Enables or disables the three gesture rows; hidden hides the double-click and hold rows
// (a pad direction has a press only), otherwise they are shown.
void setGestureRows(HWND page, bool enabled, bool hidden);

// A tap on a hardware-button picture (0-4).
void selectButton(HWND page, int button);

// A tap on the page: when it falls on the pad picture, the direction under it is selected.
// x and y are in the page's client coordinates.
void padHitTest(HWND page, int x, int y);

// Selects a pad direction (5-9); -1, a tap between the pad's bands, selects nothing.
void selectPadDirection(HWND page, int direction);

// An arrow key on the pictures: the choice beside the selected one is selected, in the order the
// pictures stand on the page (the pad's directions passed over while the pad is left alone),
// and the focus goes to the picture showing it.
void selectByArrow(HWND page, WPARAM key);

// Shows the three slots of the button in the gesture lists; for an application, each empty
// slot shows the default profile's unless the application ignores its defaults.
void showButtonSlots(HWND page, bool showingDefault, int button);

// Shows one slot string in one gesture list.
void showSlotInList(HWND list, const char* slot);

// The user changed a gesture list's choice: its marker shows the change pending.
void markGestureChanged(HWND page, int gesture);

// The user dropped the choice in one list (Escape in it): the list shows what its slot holds
// and nothing waits to be stored there.
void discardGestureChoice(HWND page, int gesture);

// A tap on a gesture's save marker: a pending choice is stored in the shown profile.
void storePendingGesture(HWND page, int gesture);

// Shows a save marker's picture: pending or nothing to store.
void showMarker(HWND page, int gesture, bool pending);

// Puts a button's or pad direction's control to its selected or normal picture.
void showSelection(HWND page, int button, bool selected);

// Tells the user, in the device's box, that a change to the shown profile could not be
// stored and why (a profile fault other than kNoFault).
void tellProfileNotStored(HWND page, ProfileFault fault);

// Whether a change may be stored in the profile shown from this buffer: not when its file
// exists but could not be loaded, as the change would replace what the page never showed.
// The user is told so.
bool profileTakesChanges(HWND page, bool showingDefault);

// The platform's file-open dialog for a document; the chosen full path as a new string that
// the caller frees with free(), or null when the user cancelled.
wchar_t* pickDocument(HWND owner, int initialFilter);

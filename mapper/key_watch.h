// The key events themselves, followed with a low-level keyboard hook. A key the companion
// holds as a hot key never shows as down in the keyboard's state (the system takes its
// key-down for the hot key), so the hook is what tells when a button is let go of; it also
// keeps back the later key-up of a modifier the companion has already let go of.
#pragma once
#include <windows.h>

// Posted to the companion's window for each new press and each release of a watched key.
constexpr UINT kKeyEventMessage = WM_APP + 1;

struct WatchedKeyEvent {
    UINT key;
    bool down;       // a new press (the key was up); a key repeating is not posted
    unsigned press;  // the key's press count: a release carries the count of the press it ends
    DWORD time;      // the event's own time (GetTickCount's clock)
};
WatchedKeyEvent watchedKeyEvent(WPARAM wParam, LPARAM lParam);

// Installs the hook on this thread, which must pump messages; false when it cannot.
bool startKeyWatch(HWND companion);
void stopKeyWatch();

// The keys whose events are posted: the buttons' keys as read now.
void watchOnly(const UINT* keys, int count);

// Called from inside the hook for each new press of a watched key, before the system takes
// the key-down (as a hot key, say): a modifier the companion still holds would keep the hot
// key from matching.
void beforeNewPress(void (*callback)(UINT key));

// The key's press count so far, and whether it is down, as the key events went (events the
// companion sent itself left out).
unsigned keyPresses(UINT code);
bool keyIsDown(UINT code);

// Tags the companion's own input events, so that the hook tells them from the device's.
constexpr ULONG_PTR kCompanionInputTag = 0x7157724B;

// The companion is about to send the key-up of a modifier the device holds down: the
// device's own key-up of it, when it comes, is kept back (the key is up already). A
// key-down of it in between ends that.
void noteLiftedModifier(UINT code);
void forgetLiftedModifier(UINT code);  // the companion put it down again
bool isLiftedModifier(UINT code);

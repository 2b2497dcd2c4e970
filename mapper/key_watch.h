// The key events themselves, followed with a low-level keyboard hook. The hook tells the
// companion's button presses from the device's modifiers as the device holds them, not from
// the keyboard's state, which the companion's own keys change (a macro's Shift held would
// keep a hot key from matching); it also tells when a button is let go of, and keeps back the
// later key-up of a modifier the companion has already let go of.
#pragma once
#include <windows.h>

// Posted to the companion's window for each new press of a key the companion takes, and for
// its release.
constexpr UINT kKeyEventMessage = WM_APP + 1;

struct WatchedKeyEvent {
    UINT key;
    bool down;       // a new press (the key was up); a key repeating is not posted
    unsigned press;  // the key's press count: a release carries the count of the press it ends
    DWORD time;      // the event's own time (GetTickCount's clock)
};
WatchedKeyEvent watchedKeyEvent(WPARAM wParam, LPARAM lParam);

// Asked from inside the hook at each new press: whether the key with these modifiers down
// (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN, as the device holds them) is the companion's.
// A press taken is kept from the applications, and so is its repeating; its key-up is
// posted and still reaches the application, as a hot key's does.
using TakesPress = bool (*)(UINT key, UINT modifiers);

// Installs the hook on this thread, which must pump messages; false when it cannot.
bool startKeyWatch(HWND companion, TakesPress takes);
void stopKeyWatch();

// Whether the device holds the key down (the companion's own events left out).
bool keyIsDown(UINT code);

// Tags the companion's own input events, so that the hook tells them from the device's.
constexpr ULONG_PTR kCompanionInputTag = 0x7157724B;

// The companion is about to send the key-up of a modifier the device holds down: the
// device's own key-up of it, when it comes, is kept back (the key is up already). A
// key-down of it in between ends that.
void noteLiftedModifier(UINT code);
bool isLiftedModifier(UINT code);

// The companion passes the device's press of the key on as a key-down of its own, the
// device still holding it: the device's key-up of it, when it comes, is kept back and posted
// as a release, for the companion to send in its place (after its own key-down, whichever
// of the two reached the input queue first).
void notePassedOn(UINT code);

// Set while the companion sends a key of its own. A modifier the device presses meanwhile
// would come between the action's keys (and with them): it is kept back and counts as let
// go of at once, its key-up kept back too.
void sendingOwnKey(bool sending);

// The key events themselves, followed with a low-level keyboard hook. The hook tells the
// companion's button presses from the device's modifiers as the device holds them, not from
// the keyboard's state, which the companion's own keys change (a macro's Shift held would
// keep a hot key from matching); it also tells when a button is let go of, and keeps back the
// later key-up of a modifier the companion has already let go of.
#pragma once
#include <windows.h>

// A new press of a key the companion takes, and its release, are answered from inside the
// hook while the window's thread is idle; else they are posted to the companion's window as
// this message, and answered in order.
constexpr UINT kKeyEventMessage = WM_APP + 1;

struct WatchedKeyEvent {
    UINT key;
    bool down;       // a new press (the key was up); a key repeating is not handed on
    unsigned press;  // the key's press count: a release carries the count of the press it ends
    DWORD time;      // the event's own time (GetTickCount's clock)
};
// The event as the posted kKeyEventMessage carries it, and as the window takes it back.
// WPARAM and LPARAM hold 32 bits on the handheld: the time has LPARAM, and the key, its
// direction and its press count share WPARAM, so a key's press count runs from 0 to
// kPressCountLimit - 1 and then starts again (it only tells a release which press it ends).
constexpr unsigned kPressCountLimit = 1u << 23;
struct PostedKeyEvent {
    WPARAM wParam;
    LPARAM lParam;
};
PostedKeyEvent postedKeyEvent(const WatchedKeyEvent& event);
WatchedKeyEvent takePostedKeyEvent(WPARAM wParam, LPARAM lParam);

// Asked from inside the hook at each new press: whether the key with these modifiers down
// (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN, as the device holds them) is the companion's.
// A press taken is kept from the applications, and so is its repeating; its key-up is
// handed on too and still reaches the application, as a hot key's does.
using TakesPress = bool (*)(UINT key, UINT modifiers);

// The companion's answer to a press taken or its release: called from inside the hook, so
// that an action's keys go out within the button's own key event, while the window's thread
// is idle; else called by the window for the posted kKeyEventMessage.
using OnKeyEvent = void (*)(const WatchedKeyEvent& event);

// Installs the hook on this thread, which must pump messages; false when it cannot.
bool startKeyWatch(HWND companion, TakesPress takes, OnKeyEvent answer);
void stopKeyWatch();

// Said by the window around all it handles: an event that comes meanwhile (from inside a
// wait of the window's own) is posted, so that the companion never answers one event in the
// middle of another.
void keyWatchBusy(bool busy);

// Whether the device holds the key down (the companion's own events left out).
bool keyIsDown(UINT code);

// How the device sent its latest event of the key: its scan code and whether it came as an
// extended key (the pad's arrows do). A key passed on goes in the same form, so that a program
// that tells the arrows from the number pad's keys reads it as the device's own.
struct DeviceKeyForm {
    WORD scanCode;
    bool extended;
};
DeviceKeyForm deviceKeyForm(UINT code);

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

// Keys the companion sends to the front application: a key passed on unchanged, a
// shortcut's key sequence at once, a macro's events at their recorded pace. It keeps the
// keys it has sent down and not yet up, so that whatever interrupts an action can let go of
// them; and the application sees only the modifiers the action names.
#pragma once
#include <windows.h>

#include "profiles/key_events.h"

// Sends the device's press of the key on through the input queue, as it would have arrived
// without the companion (and as a recording follows it); withKeyUp when its real key-up has
// gone by already. Otherwise the device's key-up is kept back (a passed-on press is let go
// of the moment the device lets go of it, not a tap) and endPassOn sends it.
void passKeyOn(UINT code, bool withKeyUp);
// The device let go of the key: its key-up goes after the passed-on key-down; nothing when
// the key was not passed on.
void endPassOn(UINT code);

// Sends the events now, one after the other (their delays are not waited for). A key the
// sequence names twice goes down once; it ends with every key it pressed up.
void sendKeyEvents(const KeyEvent* events, int count);

// Replays a macro on the window's replay timer, ending any replay still going on first. It
// ends with every key it pressed up, whatever its file leaves down.
void startReplay(HWND window, const KeyEvent* events, int count);
// Sends the events that are due; the window calls it on the replay timer.
void onReplayTimer(HWND window);
constexpr UINT_PTR kReplayTimer = 2;

// Ends a replay still going on and sends up every key still down that the companion sent,
// the last one down first. Every interruption calls it before doing anything else.
void endKeyOutput();

// How many keys the companion has sent down and not yet up.
int keysSentDown();

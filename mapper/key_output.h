// Keys the companion sends to the front application: a key passed on unchanged, a
// shortcut's key sequence at once, a macro's events at their recorded pace.
#pragma once
#include <windows.h>

#include "profiles/key_events.h"

// Posts the key to the front thread's focus window, as it would have arrived without the
// companion; withKeyUp when its real key-up has gone by already.
void passKeyOn(UINT code, bool withKeyUp);

// Sends the events now, one after the other (their delays are not waited for).
void sendKeyEvents(const KeyEvent* events, int count);

// Starts replaying a macro on the window's replay timer; false while one still replays.
bool startReplay(HWND window, const KeyEvent* events, int count);
// Sends the events that are due; the window calls it on the replay timer.
void onReplayTimer(HWND window);
constexpr UINT_PTR kReplayTimer = 2;

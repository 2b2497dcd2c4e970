// Whether a held key is still down. A key the companion holds as a hot key never shows as
// down in the keyboard's state (the system takes its key-down for the hot key), so the
// companion watches the key events themselves with a low-level keyboard hook.
#pragma once
#include <windows.h>

// Installs the hook on this thread, which must pump messages; false when it cannot.
bool startKeyWatch();
void stopKeyWatch();

bool keyIsDown(UINT code);
// How often the key went up since the watch began: a key-down that comes with a count other
// than the last one's is a new press, not the key repeating, even when no poll saw it up.
unsigned keyReleases(UINT code);

// The keys the companion holds as hot keys on its window, each with its key code as the
// identifier and the modifiers quillWend's unmapping uses, so that the device's
// UnregisterFunc1 and quillWend can take any of them away.
#pragma once
#include <windows.h>

#include <string>

#include "mapper/mapper_config.h"

// Lets go of every key, then holds each hardware button with a code other than 0 and each pad
// direction some profile can give an action. Keys another program holds are skipped; what
// was not held is said in problems.
void holdMappedKeys(HWND window, const MapperConfig& config, std::string* problems);
void releaseAllKeys(HWND window);

// The device took the key away (UnregisterFunc1): it stays free until the next reload.
void releaseKey(HWND window, UINT code);

// Whether a press of the key with these modifiers down (the platform's MOD_ values) is one
// the companion holds the key for: the same rule as the hot key's, with the device's own
// modifiers.
bool takesPress(UINT code, UINT modifiers);

// Sending a key the companion holds through the input queue would fire the companion's own
// hot key instead of reaching the front window: a key held without a modifier always, a
// button passed on while the device still holds its Win too. Suspending lets go of the key
// for one event sent meanwhile; resuming holds it again. False: nothing to resume.
bool suspendHeldKey(UINT code);
void resumeHeldKey(UINT code);

// The button index (0 to 9) whose key this is, hardware buttons first; -1 for none.
int buttonForKey(const MapperConfig& config, UINT code);

// Hardware button 4's key, held from an armed recording to its end as quillWend's
// start/stop signal even when the button is not mapped.
UINT signalKey(const MapperConfig& config);
void holdSignalKey(HWND window, UINT code, bool hold);

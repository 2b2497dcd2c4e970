// Device calls whose effect a test cannot observe under Wine (sound, wave-out devices).
// quill_device_calls implements them for real; test executables link a recording fake.
#pragma once
#include <windows.h>

// Plays a sound file asynchronously; false when it cannot be played.
bool playSoundFile(const wchar_t* path);

// The number of wave-output devices.
UINT waveOutDeviceCount();

// Device calls whose effect a test cannot observe under Wine (sound, wave-out devices and
// their volume, the audio settings, a silent key event). quill_device_calls implements them
// for real; test executables link a recording fake.
#pragma once
#include <windows.h>

// Plays a sound file asynchronously; false when it cannot be played.
bool playSoundFile(const wchar_t* path);

// The number of wave-output devices.
UINT waveOutDeviceCount();

// Wave-output device 0's volume: low 16 bits the left channel, high 16 bits the right.
bool getWaveOutVolume(DWORD* volume);
void setWaveOutVolume(DWORD volume);

// Makes the audio driver take up the volume settings of the registry.
void audioUpdateFromRegistry();

// A key-up event for the key with no key click.
void sendSilentKeyUp(BYTE virtualKey);

// The recording fake of the device calls that a test cannot observe under Wine.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace fake_device {
// Every sound file the program asked to play, in order.
extern std::vector<std::wstring> playedSounds;
// What the wave-out device count answers (1 after clear()), and how often it was asked.
extern UINT waveOutDevices;
extern int waveOutQueries;
// Device 0's volume (0xFFFFFFFF after clear()), and every sound, volume, audio-update and
// key call in order: "play PATH", "getVolume", "setVolume 0xVVVVVVVV", "audioUpdate",
// "keyUp 0xKK".
extern DWORD waveOutVolume;
extern std::vector<std::string> calls;
void clear();
}  // namespace fake_device

// The recording fake of the device calls that a test cannot observe under Wine.
#pragma once
#include <string>
#include <vector>

namespace fake_device {
// Every sound file the program asked to play, in order.
extern std::vector<std::wstring> playedSounds;
void clear();
}  // namespace fake_device

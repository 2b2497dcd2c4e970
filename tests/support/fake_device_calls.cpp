// Replaces quill_device_calls in test executables: records instead of acting.
#include "tests/support/fake_device_calls.h"

#include "platform/device_calls.h"

namespace fake_device {
std::vector<std::wstring> playedSounds;
UINT waveOutDevices = 1;
int waveOutQueries = 0;
void clear()
{
    playedSounds.clear();
    waveOutDevices = 1;
    waveOutQueries = 0;
}
}  // namespace fake_device

bool playSoundFile(const wchar_t* path)
{
    fake_device::playedSounds.emplace_back(path);
    return true;
}

UINT waveOutDeviceCount()
{
    ++fake_device::waveOutQueries;
    return fake_device::waveOutDevices;
}

// Replaces quill_device_calls in test executables: records instead of acting.
#include "tests/support/fake_device_calls.h"

#include <cstdio>

#include "platform/device_calls.h"

namespace fake_device {
std::vector<std::wstring> playedSounds;
UINT waveOutDevices = 1;
int waveOutQueries = 0;
DWORD waveOutVolume = 0xFFFFFFFF;
std::vector<std::string> calls;
// Puts the answers back to their starting values as well as emptying the records, so a device
// count set to 2 does not outlast it.
void clear()
{
    playedSounds.clear();
    waveOutDevices = 1;
    waveOutQueries = 0;
    waveOutVolume = 0xFFFFFFFF;
    calls.clear();
}

namespace {
// The format must take a string and then an unsigned long, in that order. "setVolume" with
// 0x80008000 gives "setVolume 0x80008000"; a line over 63 characters would be cut.
void record(const char* what, unsigned long value, const char* format)
{
    char line[64];
    std::snprintf(line, sizeof line, format, what, value);
    calls.emplace_back(line);
}
}  // namespace
}  // namespace fake_device

bool playSoundFile(const wchar_t* path)
{
    fake_device::playedSounds.emplace_back(path);
    std::string narrow;
    // The cast keeps ASCII paths as they are but loses the high bits of other characters;
    // playedSounds holds the full wide path.
    for (const wchar_t* c = path; *c; ++c)
        narrow += static_cast<char>(*c);
    fake_device::calls.push_back("play " + narrow);
    return true;
}

UINT waveOutDeviceCount()
{
    // Counted only: this query leaves no entry in calls.
    ++fake_device::waveOutQueries;
    return fake_device::waveOutDevices;
}

bool getWaveOutVolume(DWORD* volume)
{
    fake_device::calls.emplace_back("getVolume");
    *volume = fake_device::waveOutVolume;
    return true;
}

void setWaveOutVolume(DWORD volume)
{
    fake_device::record("setVolume", volume, "%s 0x%08lX");
    // Kept so that the next getWaveOutVolume answers with it.
    fake_device::waveOutVolume = volume;
}

void audioUpdateFromRegistry()
{
    fake_device::calls.emplace_back("audioUpdate");
}

void sendSilentKeyUp(BYTE virtualKey)
{
    fake_device::record("keyUp", virtualKey, "%s 0x%02lX");
}

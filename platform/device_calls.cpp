// The real device calls, passed straight to the platform.
#include "platform/device_calls.h"

#include <mmsystem.h>

#include "platform/handheld_names.h"

#ifndef UNDER_CE
// The handheld's flag that keeps a key event from clicking. The desktop reads the same bit as
// KEYEVENTF_UNICODE, and its key events make no click anyway, so it is left out there.
constexpr DWORD KEYEVENTF_SILENT = 0;
#endif

bool playSoundFile(const wchar_t* path)
{
    return PlaySoundW(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

UINT waveOutDeviceCount()
{
    return waveOutGetNumDevs();
}

bool getWaveOutVolume(DWORD* volume)
{
    return waveOutGetVolume(reinterpret_cast<HWAVEOUT>(0), volume) == MMSYSERR_NOERROR;
}

void setWaveOutVolume(DWORD volume)
{
    waveOutSetVolume(reinterpret_cast<HWAVEOUT>(0), volume);
}

void audioUpdateFromRegistry()
{
#ifdef UNDER_CE
    AudioUpdateFromRegistry();
#endif
    // The desktop's mixer has no registry settings to take up.
}

void sendSilentKeyUp(BYTE virtualKey)
{
    keybd_event(virtualKey, 0, KEYEVENTF_KEYUP | KEYEVENTF_SILENT, 0);
}

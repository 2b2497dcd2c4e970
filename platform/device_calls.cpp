// The real device calls, passed straight to the platform.
#include "platform/device_calls.h"

#include <mmsystem.h>

bool playSoundFile(const wchar_t* path)
{
    return PlaySoundW(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

UINT waveOutDeviceCount()
{
    return waveOutGetNumDevs();
}

// The sound that marks a recording's start and end. It plays at a fixed volume; the volume
// the user had, or the one the shell keeps while it overrides notifications, is put back.
#include "recording/recording.h"

#include "platform/device_calls.h"

namespace {

const wchar_t kShellOverrides[] = L"ControlPanel\\Notifications\\ShellOverrides";
constexpr DWORD kSignalVolume = 0x66666666;  // both channels at 40 %
constexpr DWORD kNothingSaved = 1;
constexpr DWORD kOverrideMode = 2;
constexpr BYTE kVolumeKey = 0x7A;  // F11: the shell shows the volume change

DWORD savedVolume = kNothingSaved;
bool shellOverride = false;

HKEY openShellOverrides()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kShellOverrides, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool readDword(HKEY key, const wchar_t* name, DWORD* value)
{
    DWORD size = sizeof *value;
    return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
}

void writeDword(HKEY key, const wchar_t* name, DWORD value)
{
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

void setSignalVolume(DWORD volume)
{
    shellOverride = false;
    if (HKEY key = openShellOverrides()) {
        DWORD mode = 0;
        if (readDword(key, L"Mode", &mode) && mode == kOverrideMode) {
            shellOverride = true;
            DWORD shellVolume = 0;
            if (readDword(key, L"SavedVolume", &shellVolume))
                savedVolume = shellVolume;
        }
        RegCloseKey(key);
    }
    if (!shellOverride) {
        DWORD current = 0;
        if (getWaveOutVolume(&current))
            savedVolume = current;
    }
    setWaveOutVolume(volume);
    sendSilentKeyUp(kVolumeKey);
}

void restoreVolume()
{
    if (savedVolume != kNothingSaved) {
        setWaveOutVolume(savedVolume);
        if (shellOverride) {
            setWaveOutVolume(0);
            if (HKEY key = openShellOverrides()) {
                writeDword(key, L"Mode", kOverrideMode);
                writeDword(key, L"SavedVolume", savedVolume);
                RegCloseKey(key);
            }
            audioUpdateFromRegistry();
        }
    }
    sendSilentKeyUp(kVolumeKey);
}

void playRecordingSignal()
{
    setSignalVolume(kSignalVolume);
    playSoundFile(L"\\Windows\\alarm1.wav");
    restoreVolume();
}

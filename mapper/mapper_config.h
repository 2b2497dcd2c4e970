// What the companion mapper performs: the settings and every profile, read afresh at start
// and at each announcement from quillWend, and which slot answers a gesture in front of a
// given window.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "profiles/slot_bytes.h"

struct AppProfile {
    wchar_t name[kPathCapacity];  // the profile file's name without ".cfg"
    ProfileBuffer profile;        // empty when the file was too large to load
    int flags;
    bool loaded;
    wchar_t windowClass[kPathCapacity];
    wchar_t modulePath[kPathCapacity];  // empty when the record has none
    wchar_t windowTitle[kPathCapacity];
};

struct MapperConfig {
    bool paused;  // the settings value "disabled": the companion performs nothing
    int lang;
    unsigned holdMs;
    DWORD keys[kHardwareKeyCount];  // HardwareKeyTable as read; 0 for an unmapped button
    ProfileBuffer defaultProfile;
    int defaultFlags;
    std::vector<AppProfile> apps;  // sorted by name, case ignored
    std::vector<std::string> problems;  // what the reload skipped or cut, for the log
};

// Reads settings and profiles into config, replacing all it held.
void reloadConfig(MapperConfig& config);

// The identity of the window a gesture happens in front of.
struct FrontWindow {
    HWND window;
    wchar_t windowClass[kPathCapacity];
    wchar_t modulePath[kPathCapacity];
    wchar_t windowTitle[kPathCapacity];
    // The same three as a capture records them, through the device's 8-bit code page: what
    // a profile's record is compared with.
    wchar_t recordedClass[kPathCapacity];
    wchar_t recordedPath[kPathCapacity];
    wchar_t recordedTitle[kPathCapacity];
};
FrontWindow readFrontWindow();

// The application profile whose record fits the window best (null: the default profile
// applies); matches counts the profiles that fit it equally well.
const AppProfile* profileForWindow(const MapperConfig& config, const FrontWindow& front, int* matches);

// The slot that answers: the application's own, else (unless its DisableDefault is set) the
// default profile's. fromDefault (may be null) tells which one answered.
const char* effectiveSlot(const MapperConfig& config, const AppProfile* app, int button, int gesture,
                          bool* fromDefault);

// Whether the pad is left alone for this profile (its DisableNavigation).
bool navigationDisabled(const MapperConfig& config, const AppProfile* app);

// Whether any profile can give the pad direction (button 5 to 9) an action: otherwise its
// key is not held at all.
bool padButtonUsed(const MapperConfig& config, int button);

// The program's folders and its global settings, shared with the companion mapper through
// the registry under HKCU "Software\lorvaTech\quillWend".
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/paths.h"

constexpr std::size_t kDocumentsCapacity = 200;

// Resolved once at start-up, never with a trailing backslash.
extern wchar_t InstallFolder[kPathCapacity];
extern wchar_t DocumentsFolder[kDocumentsCapacity];

struct SettingsStore {
    std::int32_t lang;      // 0 English, 1 German, 2 Spanish; anything else acts as English
    std::int32_t delay;     // hold-delay slider position, 0 to 1700
    std::int32_t disabled;  // only ever written, always as 0
    std::int32_t remapped;  // 1 once a button code was learned or unmapped
};
extern SettingsStore settingsStore;

// Virtual-key codes by button index: 0-4 the learnable hardware buttons, 5-9 the pad.
constexpr int kHardwareKeyCount = 10;
constexpr int kLearnableKeyCount = 5;
extern DWORD HardwareKeyTable[kHardwareKeyCount];

void resolveFolders();

// A file of the profile folder, DocumentsFolder's "quillWend" (profiles, macros, the shortcut
// list): name, and extension behind it unless null; a null name gives the folder itself.
// False, path empty, when it would not fit in kPathCapacity characters.
bool profileFolderPath(wchar_t* path, const wchar_t* name, const wchar_t* extension = nullptr);
// The settings and button codes as they are before anything is loaded; the companion mapper
// starts every reload from here, so a value removed from the registry is not remembered.
void resetSettings();
LONG loadSettings();
// The same reads for a reader that only looks (the companion mapper): the key is opened for
// reading and never created. Returns the registry status of the open.
LONG readSettings();
void saveSettings();

// The stored "disabled" value alone, which the companion mapper honours as its pause (false
// when absent), and storing it, as quillWarp.exe /pause and /resume do; the store is false
// when the value could not be written. quillWend itself never reads it.
bool readStoredDisabled();
bool storeDisabled(bool disabled);

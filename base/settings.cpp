// Folders from the installer's and the synchronisation service's registry keys, and the
// settings store with its fixed read and write order.
#include "base/settings.h"

#include <cstring>
#include <cwchar>

#include "base/companion_messages.h"

// Keeps the folders, settings and button codes in globals and moves the settings and codes between
// memory and the registry. resolveFolders reads machine-wide keys and falls back to fixed paths.
// loadSettings and readSettings share readSettingValues, which changes only what the registry
// supplies, so absent values keep what memory held before; calling resetSettings first gives a
// clean start. readStoredDisabled and storeDisabled go straight to the registry, past the
// in-memory settings.
wchar_t InstallFolder[kPathCapacity];
wchar_t DocumentsFolder[kDocumentsCapacity];
SettingsStore settingsStore;
DWORD HardwareKeyTable[kHardwareKeyCount] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0x26, 0x28, 0x25, 0x27, 0x0D};

namespace {

// resetSettings restores from this copy, because loading can overwrite HardwareKeyTable; both
// lists must agree for a reset to equal the start state.
const DWORD kDeviceKeyCodes[kHardwareKeyCount] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0x26, 0x28, 0x25, 0x27, 0x0D};

const wchar_t kInstallerKey[] = L"Software\\Apps\\lorvaTECH quillWEND";
const wchar_t kSyncKey[] = L"Software\\Microsoft\\Windows CE Services";
const wchar_t* const kButtonValues[kLearnableKeyCount] = {L"button1", L"button2", L"button3", L"button4", L"button5"};
// Half of DocumentsFolder: 200 bytes are 100 wide characters, so the zeros put there beforehand
// end even an unterminated value.
const DWORD kFileSyncPathLimit = 200;  // bytes, as the synchronisation service stores it

const wchar_t kProfileFolder[] = L"\\quillWend";

LONG openSettingsKey(HKEY* key)
{
    DWORD disposition = 0;
    return RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, key, &disposition);
}

// Reads four bytes whatever the stored type; an absent or larger value leaves the field.
void readDword(HKEY key, const wchar_t* name, void* field)
{
    DWORD value = 0;
    // Starting from the field's own bytes means a stored value shorter than four bytes replaces
    // just the leading ones.
    std::memcpy(&value, field, sizeof value);
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS)
        std::memcpy(field, &value, sizeof value);
}

// The button codes only count once one was learned or unmapped: stale ones stay unread.
void readSettingValues(HKEY key)
{
    readDword(key, L"delay", &settingsStore.delay);
    readDword(key, L"lang", &settingsStore.lang);
    readDword(key, L"remapped", &settingsStore.remapped);
    // Tests the value read just above, so remapped has to come before the buttons.
    if (settingsStore.remapped != 0) {
        for (int i = 0; i < kLearnableKeyCount; ++i)
            readDword(key, kButtonValues[i], &HardwareKeyTable[i]);
    }
}

void writeDword(HKEY key, const wchar_t* name, DWORD value)
{
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

bool profileFolderPath(wchar_t* path, const wchar_t* name, const wchar_t* extension)
{
    if (!name)
        return joinPath(path, kPathCapacity, {DocumentsFolder, kProfileFolder});
    return joinPath(path, kPathCapacity, {DocumentsFolder, kProfileFolder, L"\\", name, extension ? extension : L""});
}

void resolveFolders()
{
    wcscpy(InstallFolder, L"\\Program Files\\quillWEND");

    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInstallerKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) == ERROR_SUCCESS) {
        // One character more than the value may fill, so that an unterminated value stays terminated.
        wchar_t value[kPathCapacity + 1] = {};
        DWORD size = kPathCapacity * sizeof(wchar_t);
        // Taken only when 1 to 259 characters long; 260 would leave no room for the terminator in
        // InstallFolder.
        if (RegQueryValueExW(key, L"InstallDir", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
                ERROR_SUCCESS &&
            value[0] != L'\0' && std::wcslen(value) < kPathCapacity)
            wcscpy(InstallFolder, value);
        RegCloseKey(key);
    }

    std::wmemset(DocumentsFolder, L'\0', kDocumentsCapacity);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSyncKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD size = kFileSyncPathLimit;
        if (RegQueryValueExW(key, L"FileSyncPath", nullptr, nullptr, reinterpret_cast<BYTE*>(DocumentsFolder),
                             &size) != ERROR_SUCCESS)
            std::wmemset(DocumentsFolder, L'\0', kDocumentsCapacity);
        RegCloseKey(key);
    }
    // Catches a missing key, a failed read and an empty value alike, since all three leave the
    // first character null.
    if (DocumentsFolder[0] == L'\0')
        wcscpy(DocumentsFolder, L"\\My Documents");
}

void resetSettings()
{
    settingsStore = SettingsStore{};
    std::memcpy(HardwareKeyTable, kDeviceKeyCodes, sizeof HardwareKeyTable);
}

LONG loadSettings()
{
    HKEY key = nullptr;
    LONG status = openSettingsKey(&key);
    if (status != ERROR_SUCCESS)
        return status;
    readSettingValues(key);
    // Reports the close, not the reads: absent values go unnoticed here.
    return RegCloseKey(key);
}

LONG readSettings()
{
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS)
        return status;
    readSettingValues(key);
    RegCloseKey(key);
    return ERROR_SUCCESS;
}

void saveSettings()
{
    HKEY key = nullptr;
    if (openSettingsKey(&key) != ERROR_SUCCESS)
        return;
    writeDword(key, L"lang", static_cast<DWORD>(settingsStore.lang));
    writeDword(key, L"delay", static_cast<DWORD>(settingsStore.delay));
    writeDword(key, L"disabled", static_cast<DWORD>(settingsStore.disabled));
    writeDword(key, L"remapped", static_cast<DWORD>(settingsStore.remapped));
    // With remapped at 0, codes saved earlier stay in the registry, but readSettingValues skips
    // them by the same flag.
    if (settingsStore.remapped != 0) {
        for (int i = 0; i < kLearnableKeyCount; ++i)
            writeDword(key, kButtonValues[i], HardwareKeyTable[i]);
    }
    RegCloseKey(key);
}

bool readStoredDisabled()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE, value = 0, size = sizeof value;
    bool read = RegQueryValueExW(key, L"disabled", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                ERROR_SUCCESS;
    RegCloseKey(key);
    return read && type == REG_DWORD && value != 0;
}

bool storeDisabled(bool disabled)
{
    HKEY key = nullptr;
    if (openSettingsKey(&key) != ERROR_SUCCESS)
        return false;
    DWORD value = disabled ? 1 : 0;
    bool written = RegSetValueExW(key, L"disabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                   ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

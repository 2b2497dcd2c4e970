// The slot store works in place on two static buffers and allocates nothing; every slot
// access is one scan from offset 1.
#include "profiles/profile_store.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/log.h"
#include "base/paths.h"
#include "base/settings.h"
#include "platform/file_calls.h"
#include "profiles/app_profiles.h"
#include "profiles/record_scan.h"
#include "profiles/text_convert.h"

ProfileStore profileStore;

namespace {

void makeEmpty(ProfileBuffer& buffer)
{
    makeEmptyProfile(buffer);
}

bool profilePath(wchar_t* path, const wchar_t* name)
{
    return profileFolderPath(path, name, L".cfg");
}

void logLoad(const wchar_t* path)
{
    if (!logSwitch)
        return;
    char line[8 + 2 * kPathCapacity] = "load: ";
    int prefix = static_cast<int>(std::strlen(line));
    int written = toAnsiFitting(path, line + prefix, static_cast<int>(sizeof line) - prefix - 1);
    line[prefix + written] = '\0';
    writeLog(line);
}

bool fileIsAbsent()
{
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool writeBytes(HANDLE file, const char* bytes, int length)
{
    DWORD written = 0;
    return length <= 0 ||
           (WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr) && written == static_cast<DWORD>(length));
}

// A save that did not happen is a fault: it is logged even with the log switch off.
void logFailedSave(const wchar_t* path)
{
    char line[40 + 2 * kPathCapacity] = "** cannot save profile ";
    int prefix = static_cast<int>(std::strlen(line));
    int written = toAnsiFitting(path, line + prefix, static_cast<int>(sizeof line) - prefix - 4);
    std::strcpy(line + prefix + written, " **");
    writeLog(line);
}

// The profile is written beside its file and then put in its place in one step, so that the
// file holds the old profile or the new one whenever the device loses power or the storage
// fills up, and the companion reading it meanwhile sees one of the two.
bool writeProfileFile(const wchar_t* path, char digit, const ProfileBuffer& buffer)
{
    wchar_t beside[kPathCapacity];
    if (!joinPath(beside, kPathCapacity, {path, L".new"}))
        return false;
    // A file another program holds open is not replaced under it.
    HANDLE existing = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE && !fileIsAbsent())
        return false;
    if (existing != INVALID_HANDLE_VALUE)
        CloseHandle(existing);
    HANDLE file = CreateFileW(beside, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = writeBytes(file, &digit, 1) && writeBytes(file, buffer.bytes + 1, buffer.used - 1) &&
                   FlushFileBuffers(file);
    CloseHandle(file);
    if (written && replaceFile(beside, path))
        return true;
    DeleteFileW(beside);
    return false;
}

// Another program has the file open: it cannot be opened for writing without sharing.
bool heldElsewhere(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

// The application profile carries the identity record the companion knows it by.
bool hasIdentityRecord(const ProfileBuffer& buffer)
{
    RecordFields fields;
    return buffer.used > 0 &&
           parseRecord(reinterpret_cast<const unsigned char*>(buffer.bytes), static_cast<std::size_t>(buffer.used), &fields);
}

}  // namespace

ProfileBuffer& profileBuffer(WhichBuffer which)
{
    return profileStore.buffers[which == kAppBuffer ? 1 : 0];
}

void clearProfileBuffers()
{
    for (int i = 0; i < 2; ++i) {
        std::memset(profileStore.buffers[i].bytes, 0, kProfileCapacity);
        profileStore.buffers[i].used = 0;
        profileStore.keepFile[i] = false;
        profileStore.loadFault[i] = kNoFault;
    }
    profileStore.saveFault = kNoFault;
}

void forgetProfileFile(WhichBuffer which)
{
    profileStore.keepFile[which] = false;
    profileStore.loadFault[which] = kNoFault;
}

const char* getSlot(int slot, WhichBuffer which)
{
    return slotText(profileBuffer(which), slot);
}

bool setSlot(int slot, WhichBuffer which, const char* text)
{
    if (!storeSlot(profileBuffer(which), slot, text))
        return false;
    profileStore.keepFile[which] = false;
    return true;
}

bool appendRecord(const char* record)
{
    if (!appendRecordBytes(profileBuffer(kAppBuffer), record))
        return false;
    profileStore.keepFile[kAppBuffer] = false;
    return true;
}

int loadProfile(WhichBuffer which, wchar_t* name)
{
    ProfileBuffer& buffer = profileBuffer(which);
    profileStore.keepFile[which] = false;
    profileStore.loadFault[which] = kNoFault;
    if (which == kAppBuffer && !name) {
        makeEmpty(buffer);
        return 0;
    }
    wchar_t path[kPathCapacity];
    bool formed = false;
    if (which == kDefaultBuffer) {
        formed = profilePath(path, L"default");
    } else {
        sanitizeName(name);
        formed = profilePath(path, name);
    }
    std::free(name);
    if (!formed) {
        makeEmpty(buffer);
        return 0;
    }
    logLoad(path);

    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A file that exists but is held by another program must not be replaced by the
        // empty profile shown meanwhile.
        bool absent = fileIsAbsent();
        makeEmpty(buffer);
        profileStore.keepFile[which] = !absent;
        profileStore.loadFault[which] = absent ? kNoFault : kFileInUse;
        return 0;
    }
    int result = 0;
    LARGE_INTEGER size = {};
    if (!getFileSize(file, &size) || size.QuadPart >= kProfileCapacity) {
        // Too large to hold: shown as the empty profile, and the file is kept until the
        // user stores something in its place.
        makeEmpty(buffer);
        profileStore.keepFile[which] = true;
        profileStore.loadFault[which] = kFileTooLarge;
    } else {
        DWORD got = 0;
        if (!ReadFile(file, buffer.bytes, static_cast<DWORD>(size.QuadPart), &got, nullptr))
            got = 0;
        buffer.used = static_cast<int>(got);
        buffer.bytes[buffer.used] = '\0';
        if (got > 0)
            result = static_cast<signed char>(buffer.bytes[0]) - '0';
    }
    CloseHandle(file);
    return result;
}

bool saveProfile(const wchar_t* appName, WhichBuffer which, bool disableDefault, bool disableNavigation)
{
    profileStore.saveFault = kNoFault;
    char digit = static_cast<char>('0' + 2 * (disableNavigation ? 1 : 0) + (disableDefault ? 1 : 0));
    wchar_t name[kPathCapacity] = L"default";
    if (which == kAppBuffer) {
        if (!appName || !appName[0])
            return false;
        std::wcsncpy(name, appName, kPathCapacity - 1);
        name[kPathCapacity - 1] = L'\0';
        sanitizeName(name);
        ensureAppProfile(appName, 1, appName);
    }
    wchar_t path[kPathCapacity];
    if (!profilePath(path, name))
        return false;

    ProfileBuffer& buffer = profileBuffer(which);
    if (buffer.used < 1)
        makeEmpty(buffer);
    if (disableNavigation) {
        // The pad scrolls and enters; its press slots say so in the file.
        forceNavigationSlots(buffer);
        profileStore.keepFile[which] = false;
    }
    if (profileStore.keepFile[which] && digit == '0')
        return false;
    // An application profile the companion cannot match would never take effect, and would
    // show as a profile all the same.
    if (which == kAppBuffer && !hasIdentityRecord(buffer)) {
        logFailedSave(path);
        return false;
    }

    // A fresh device has no profile folder yet; without it no profile could be kept.
    wchar_t folder[kPathCapacity];
    if (profileFolderPath(folder, nullptr))
        CreateDirectoryW(folder, nullptr);
    if (!writeProfileFile(path, digit, buffer)) {
        profileStore.saveFault = heldElsewhere(path) ? kFileInUse : kFileNotWritten;
        logFailedSave(path);
        return false;
    }
    profileStore.keepFile[which] = false;
    return true;
}

// The list is rebuilt only at start-up, from the shared scan of the profile folder: a file
// whose storage fails while it is read ends the scan, with the entries made so far kept.
#include "profiles/app_profiles.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/log.h"
#include "base/paths.h"
#include "base/settings.h"
#include "profiles/identity_capture.h"
#include "profiles/profile_files.h"
#include "profiles/profile_store.h"
#include "profiles/record_scan.h"
#include "profiles/text_convert.h"

AppProfileList appProfileList;

namespace {

void freeEntry(AppProfileEntry& entry)
{
    std::free(entry.name);
    std::free(entry.modulePath);
    std::free(entry.windowClass);
    std::free(entry.windowTitle);
    entry = AppProfileEntry{};
}

wchar_t* wideField(const char* text, int length)
{
    wchar_t wide[kPathCapacity];
    int count = toWide(text, length, wide, kPathCapacity);
    return copyWide(wide, count);
}

// Entries are added into room grown by doubling; capacity is the room there is.
struct ListBuilder {
    int capacity;
};

// A file with a record becomes an entry. Runs inside the scan's guard: plain data only.
void addEntry(void* context, const wchar_t* fileName, const unsigned char* bytes, std::size_t size)
{
    ListBuilder* builder = static_cast<ListBuilder*>(context);
    RecordFields fields;
    if (!parseRecord(bytes, size, &fields))
        return;
    if (appProfileList.count == builder->capacity) {
        int grownCapacity = builder->capacity ? builder->capacity * 2 : 16;
        void* grown = std::realloc(appProfileList.entries, static_cast<std::size_t>(grownCapacity) * sizeof(AppProfileEntry));
        if (!grown)
            return;
        appProfileList.entries = static_cast<AppProfileEntry*>(grown);
        builder->capacity = grownCapacity;
    }
    AppProfileEntry& entry = appProfileList.entries[appProfileList.count++];
    entry.name = copyWide(fileName, static_cast<int>(std::wcslen(fileName)) - 4);
    entry.windowClass = wideField(fields.windowClass, fields.classLength);
    entry.modulePath = fields.pathLength >= 0 ? wideField(fields.modulePath, fields.pathLength) : nullptr;
    entry.windowTitle = wideField(fields.windowTitle, fields.titleLength);
}

enum class ProfileFile { Absent, Identified, WithoutIdentity };

void noteRecord(void* context, const wchar_t*, const unsigned char* bytes, std::size_t size)
{
    RecordFields fields;
    *static_cast<bool*>(context) = parseRecord(bytes, size, &fields);
}

// Asked for every Start-menu program when the Buttons page fills its App list. A profile file
// counts only with the identity record the companion knows its application by: without it
// the companion passes the file over. A file held open by another program is there all the
// same, and what it holds cannot be told now.
ProfileFile profileFileState(const wchar_t* path, const wchar_t* fileName)
{
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return ProfileFile::Absent;
    bool identified = false;
    if (!readAppProfileFile(path, fileName, noteRecord, &identified))
        return ProfileFile::Identified;
    return identified ? ProfileFile::Identified : ProfileFile::WithoutIdentity;
}

}  // namespace

int getAllConfig()
{
    freeAppProfiles();
    ListBuilder builder = {0};
    if (!scanAppProfileFiles(addEntry, &builder))
        writeLog("** Exception: getAllConfig **");
    return appProfileList.count;
}

int ensureAppProfile(const wchar_t* appName, int capture, const wchar_t* currentApp)
{
    wchar_t profileName[kPathCapacity];
    wchar_t fileName[kPathCapacity];
    wchar_t path[kPathCapacity];
    if (!appName || std::wcslen(appName) >= kPathCapacity)
        return 0;
    wcscpy(profileName, appName);
    sanitizeName(profileName);
    // A name too long for a profile path can have no profile file.
    if (!joinPath(fileName, kPathCapacity, {profileName, L".cfg"}) ||
        !profileFolderPath(path, fileName))
        return 0;
    // A file without an identity is no profile of the application: a new one, with its
    // identity captured, takes its place.
    if (profileFileState(path, fileName) == ProfileFile::Identified)
        return 1;
    if (!capture)
        return 0;
    if (profileBuffer(kAppBuffer).used != kEmptyProfileLength)
        return currentApp && sameTextIgnoringCase(appName, currentApp) ? 1 : 0;

    AppProfileEntry* grown = static_cast<AppProfileEntry*>(
        std::realloc(appProfileList.entries, (static_cast<std::size_t>(appProfileList.count) + 1) * sizeof(AppProfileEntry)));
    if (!grown)
        return 0;
    appProfileList.entries = grown;
    CapturedIdentity captured;
    if (!captureIdentity(appName, &captured))
        return 0;
    char record[kRecordLimit + 1];
    buildIdentityRecord(captured.windowClass, captured.modulePath, captured.windowTitle, record);
    appendRecord(record);
    AppProfileEntry& entry = appProfileList.entries[appProfileList.count++];
    entry.name = copyWide(profileName);
    entry.modulePath = copyWide(captured.modulePath);
    entry.windowClass = copyWide(captured.windowClass);
    entry.windowTitle = copyWide(captured.windowTitle);
    return 1;
}

wchar_t* profileNameFor(const wchar_t* appName)
{
    wchar_t* name = copyWide(appName);
    if (name)
        sanitizeName(name);
    return name;
}

void removeAppProfile(const wchar_t* profileName)
{
    for (int i = 0; i < appProfileList.count; ++i) {
        if (appProfileList.entries[i].name && sameTextIgnoringCase(appProfileList.entries[i].name, profileName)) {
            freeEntry(appProfileList.entries[i]);
            std::memmove(appProfileList.entries + i, appProfileList.entries + i + 1,
                         static_cast<std::size_t>(appProfileList.count - i - 1) * sizeof(AppProfileEntry));
            --appProfileList.count;
            return;
        }
    }
}

void freeAppProfiles()
{
    for (int i = 0; i < appProfileList.count; ++i)
        freeEntry(appProfileList.entries[i]);
    std::free(appProfileList.entries);
    appProfileList.entries = nullptr;
    appProfileList.count = 0;
}

// The list is rebuilt only at start-up. The scan reads each profile file, one at a time (a
// larger one of another program's making through a read-only mapping), and runs under a
// fault guard: a file whose storage fails while it is read ends the scan, with the entries
// made so far kept.
#include "profiles/app_profiles.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "app/log.h"
#include "app/paths.h"
#include "app/settings.h"
#include "profiles/fault_guard.h"
#include "profiles/identity_capture.h"
#include "profiles/profile_store.h"
#include "profiles/record_scan.h"
#include "profiles/text_convert.h"

AppProfileList appProfileList;

namespace {

// What the scan holds open, where the caller can release it after a fault.
struct ScanState {
    HANDLE search;
    HANDLE file;
    HANDLE mapping;
    const void* view;
    int capacity;  // profile files counted in the first pass
};

void freeEntry(AppProfileEntry& entry)
{
    std::free(entry.name);
    std::free(entry.modulePath);
    std::free(entry.windowClass);
    std::free(entry.windowTitle);
    entry = AppProfileEntry{};
}

bool isProfileFile(const WIN32_FIND_DATAW& found)
{
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    std::size_t length = std::wcslen(found.cFileName);
    return length >= 4 && sameTextIgnoringCase(found.cFileName + length - 4, L".cfg") &&
           !std::wcsstr(found.cFileName, L"default");
}

wchar_t* wideField(const char* text, int length)
{
    wchar_t wide[kPathCapacity];
    int count = toWide(text, length, wide, kPathCapacity);
    return copyWide(wide, count);
}

void releaseFile(ScanState* scan)
{
    if (scan->view)
        UnmapViewOfFile(scan->view);
    if (scan->mapping)
        CloseHandle(scan->mapping);
    if (scan->file != INVALID_HANDLE_VALUE)
        CloseHandle(scan->file);
    scan->view = nullptr;
    scan->mapping = nullptr;
    scan->file = INVALID_HANDLE_VALUE;
}

// Reads one profile file's record; true when it gave the fields.
bool readRecord(ScanState* scan, const wchar_t* path, RecordFields* fields)
{
    scan->file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    LARGE_INTEGER size = {};
    bool made = false;
    if (scan->file != INVALID_HANDLE_VALUE && GetFileSizeEx(scan->file, &size) && size.QuadPart > 0 &&
        size.QuadPart < kProfileCapacity) {
        // A profile of the size this program writes is read in one call: mapping it costs
        // more than reading it.
        char bytes[kProfileCapacity];
        DWORD got = 0;
        if (ReadFile(scan->file, bytes, static_cast<DWORD>(size.QuadPart), &got, nullptr))
            made = parseRecord(reinterpret_cast<const unsigned char*>(bytes), got, fields);
    } else if (scan->file != INVALID_HANDLE_VALUE && size.QuadPart > 0) {
        scan->mapping = CreateFileMappingW(scan->file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (scan->mapping)
            scan->view = MapViewOfFile(scan->mapping, FILE_MAP_READ, 0, 0, 0);
        if (scan->view)
            made = parseRecord(static_cast<const unsigned char*>(scan->view), static_cast<std::size_t>(size.QuadPart),
                               fields);
    }
    releaseFile(scan);
    return made;
}

void addEntry(const wchar_t* fileName, const RecordFields& fields)
{
    AppProfileEntry& entry = appProfileList.entries[appProfileList.count++];
    entry.name = copyWide(fileName, static_cast<int>(std::wcslen(fileName)) - 4);
    entry.windowClass = wideField(fields.windowClass, fields.classLength);
    if (fields.pathLength >= 0)
        entry.modulePath = wideField(fields.modulePath, fields.pathLength);
    entry.windowTitle = wideField(fields.windowTitle, fields.titleLength);
}

// Both passes over the folder; guarded, so it holds nothing that needs a destructor.
void scanProfileFolder(void* context)
{
    ScanState* scan = static_cast<ScanState*>(context);
    wchar_t pattern[kPathCapacity];
    if (!joinPath(pattern, kPathCapacity, {DocumentsFolder, L"\\quillWend\\*"}))
        return;
    WIN32_FIND_DATAW found;
    for (int pass = 0; pass < 2; ++pass) {
        scan->search = FindFirstFileW(pattern, &found);
        if (scan->search == INVALID_HANDLE_VALUE)
            return;
        do {
            if (!isProfileFile(found))
                continue;
            if (pass == 0) {
                ++scan->capacity;
                continue;
            }
            if (appProfileList.count >= scan->capacity)
                break;
            wchar_t path[kPathCapacity];
            RecordFields fields;
            if (joinPath(path, kPathCapacity, {DocumentsFolder, L"\\quillWend\\", found.cFileName}) &&
                readRecord(scan, path, &fields))
                addEntry(found.cFileName, fields);
        } while (FindNextFileW(scan->search, &found));
        FindClose(scan->search);
        scan->search = INVALID_HANDLE_VALUE;

        if (pass == 0) {
            if (scan->capacity == 0)
                return;
            appProfileList.entries =
                static_cast<AppProfileEntry*>(std::calloc(static_cast<std::size_t>(scan->capacity), sizeof(AppProfileEntry)));
            if (!appProfileList.entries)
                return;
        }
    }
}

// Asked for every Start-menu program when the Buttons page fills its App list: the attributes
// answer without opening the file, and one held open by another program is there all the same.
bool profileFileExists(const wchar_t* path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int getAllConfig()
{
    freeAppProfiles();
    ScanState scan = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, nullptr, nullptr, 0};
    if (!runGuarded(scanProfileFolder, &scan)) {
        releaseFile(&scan);
        if (scan.search != INVALID_HANDLE_VALUE)
            FindClose(scan.search);
        writeLog("** Exception: getAllConfig **");
    }
    return appProfileList.count;
}

int ensureAppProfile(const wchar_t* appName, int capture, const wchar_t* currentApp)
{
    wchar_t profileName[kPathCapacity];
    wchar_t path[kPathCapacity];
    if (!appName || std::wcslen(appName) >= kPathCapacity)
        return 0;
    wcscpy(profileName, appName);
    sanitizeName(profileName);
    // A name too long for a profile path can have no profile file.
    if (!joinPath(path, kPathCapacity, {DocumentsFolder, L"\\quillWend\\", profileName, L".cfg"}))
        return 0;
    if (profileFileExists(path))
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

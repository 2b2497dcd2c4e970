// The reload reads the same files as quillWend's profile list, through the same scan and
// record rules; nothing survives from one reload to the next.
#include "mapper/mapper_config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/settings.h"
#include "mapper/gestures.h"
#include "mapper/journal.h"
#include "platform/file_calls.h"
#include "platform/window_tree.h"
#include "profiles/identity_capture.h"
#include "profiles/profile_files.h"
#include "profiles/record_scan.h"
#include "profiles/text_convert.h"

namespace {

// A length of zero or less leaves the field empty. A negative one must not reach toWide, which
// takes it to mean text that ends at its terminator.
void toWideField(const char* text, int length, wchar_t* out)
{
    out[0] = L'\0';
    if (length > 0)
        toWide(text, length, out, kPathCapacity);
}

// Runs inside the scan's fault guard: the profile is built in plain data on the stack from
// the file's bytes first, so that a fault reading them leaves the list as it was.
void addAppProfile(void* context, const wchar_t* fileName, const unsigned char* bytes, std::size_t size)
{
    MapperConfig* config = static_cast<MapperConfig*>(context);
    RecordFields fields;
    if (!parseRecord(bytes, size, &fields))
        return;
    AppProfile app;
    // Drops the four characters of ".cfg". A name shorter than that wraps round to a huge size_t,
    // which the capacity check below turns away as well.
    std::size_t nameLength = std::wcslen(fileName) - 4;
    if (nameLength >= kPathCapacity)
        return;
    std::wmemcpy(app.name, fileName, nameLength);
    app.name[nameLength] = L'\0';
    app.flags = 0;
    // A profile that does not load is still added: its record goes on claiming its window, and
    // reloadConfig reports it by its loaded flag. Its flags go back to 0, so that neither
    // DisableDefault nor DisableNavigation applies and effectiveSlot falls through to the default
    // profile.
    app.loaded = fillProfile(app.profile, reinterpret_cast<const char*>(bytes), size, &app.flags);
    if (!app.loaded)
        app.flags = 0;
    toWideField(fields.windowClass, fields.classLength, app.windowClass);
    toWideField(fields.modulePath, fields.pathLength, app.modulePath);
    toWideField(fields.windowTitle, fields.titleLength, app.windowTitle);
    config->apps.push_back(app);
}

void loadDefaultProfile(MapperConfig& config)
{
    makeEmptyProfile(config.defaultProfile);
    config.defaultFlags = 0;
    wchar_t path[kPathCapacity];
    if (!profileFolderPath(path, L"default", L".cfg"))
        return;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char bytes[kProfileCapacity];
    DWORD got = 0;
    LARGE_INTEGER size = {};
    if (!getFileSize(file, &size) || size.QuadPart >= kProfileCapacity)
        config.problems.push_back("default.cfg not loaded: 2000 bytes or more");
    else if (!ReadFile(file, bytes, sizeof bytes, &got, nullptr))
        config.problems.push_back("default.cfg not loaded: it cannot be read");
    else if (!fillProfile(config.defaultProfile, bytes, got, &config.defaultFlags))
        config.defaultFlags = 0;
    CloseHandle(file);
    if (config.defaultProfile.used == 0)
        makeEmptyProfile(config.defaultProfile);
}

bool sameField(const wchar_t* recorded, const wchar_t* seen)
{
    return recorded[0] && sameTextIgnoringCase(recorded, seen);
}

// A record fits when its class (and its module path, when it has one) are the window's,
// case ignored; the same title, exactly, makes the fit better. No fit: -1.
int fitScore(const AppProfile& app, const FrontWindow& front)
{
    // A title alone never identifies a window; the record needs a class or a module path.
    if (!app.windowClass[0] && !app.modulePath[0])
        return -1;
    if (app.windowClass[0] && !sameField(app.windowClass, front.recordedClass))
        return -1;
    if (app.modulePath[0] && !sameField(app.modulePath, front.recordedPath))
        return -1;
    // Class and path count 2 each and the title 1, so the title only decides between records that
    // are otherwise equal: class and path without the title (4) beat class with the title (3).
    int score = (app.windowClass[0] ? 2 : 0) + (app.modulePath[0] ? 2 : 0);
    if (app.windowTitle[0] && std::wcscmp(app.windowTitle, front.recordedTitle) == 0)
        ++score;
    return score;
}

// A window's text as the capture wrote it into the record: a letter outside the code page
// becomes what the conversion makes of it there too.
void asRecorded(const wchar_t* text, wchar_t* out)
{
    // The extra byte is for the terminator, which toAnsiFitting does not write; it returns the
    // count of bytes it wrote.
    char bytes[kRecordLimit + 1];
    bytes[toAnsiFitting(text, bytes, kRecordLimit)] = '\0';
    toWide(bytes, -1, out, kPathCapacity);
}

const ProfileBuffer* appBuffer(const AppProfile* app)
{
    return app && app->loaded ? &app->profile : nullptr;
}

}  // namespace

// The apps vector is emptied and refilled here, so a pointer got from profileForWindow must not be
// kept across a reload.
void reloadConfig(MapperConfig& config)
{
    config.problems.clear();
    config.paused = readStoredDisabled();
    resetSettings();
    readSettings();
    config.lang = settingsStore.lang;
    config.holdMs = holdDelayMs(settingsStore.delay);
    std::memcpy(config.keys, HardwareKeyTable, sizeof config.keys);

    loadDefaultProfile(config);
    config.apps.clear();
    if (!scanAppProfileFiles(addAppProfile, &config))
        config.problems.push_back("profile folder scan stopped by a fault");
    for (const AppProfile& app : config.apps)
        if (!app.loaded)
            config.problems.push_back(narrowText(app.name) + ".cfg not loaded: 2000 bytes or more");
    // The order matters beyond display: profileForWindow gives a tie to the first profile in it.
    std::sort(config.apps.begin(), config.apps.end(), [](const AppProfile& a, const AppProfile& b) {
        return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.name, -1, b.name, -1) == CSTR_LESS_THAN;
    });
}

FrontWindow readFrontWindow()
{
    FrontWindow front = {};
    front.window = GetForegroundWindow();
    if (!front.window)
        return front;
    // A dialog of the application counts as the application.
    HWND root = rootOwnerWindow(front.window);
    HWND named = root ? root : front.window;
    if (!GetClassNameW(named, front.windowClass, kPathCapacity))
        front.windowClass[0] = L'\0';
    if (GetWindowTextW(named, front.windowTitle, kPathCapacity) <= 0)
        front.windowTitle[0] = L'\0';
    readModulePath(named, front.modulePath);
    asRecorded(front.windowClass, front.recordedClass);
    asRecorded(front.modulePath, front.recordedPath);
    asRecorded(front.windowTitle, front.recordedTitle);
    return front;
}

// Keeps the best score so far and how many profiles share it. Scores of 2, 4, 4 in list order
// return the second profile with matches 2; the higher score restarts the count, the equal one
// only adds to it.
const AppProfile* profileForWindow(const MapperConfig& config, const FrontWindow& front, int* matches)
{
    const AppProfile* best = nullptr;
    int bestScore = -1;
    *matches = 0;
    if (!front.window)
        return nullptr;
    for (const AppProfile& app : config.apps) {
        int score = fitScore(app, front);
        // The test for a negative score is needed on its own: while bestScore is still -1, a
        // misfit's -1 is not below it.
        if (score < 0 || score < bestScore)
            continue;
        if (score > bestScore) {
            best = &app;
            bestScore = score;
            *matches = 0;
        }
        ++*matches;
    }
    return best;
}

const char* effectiveSlot(const MapperConfig& config, const AppProfile* app, int button, int gesture,
                          bool* fromDefault)
{
    return slotInForce(appBuffer(app), app ? app->flags : 0, &config.defaultProfile, slotNumber(button, gesture),
                       fromDefault);
}

bool navigationDisabled(const MapperConfig& config, const AppProfile* app)
{
    // The application's flags replace the default's rather than adding to them.
    return ((app ? app->flags : config.defaultFlags) & DisableNavigation) != 0;
}

bool padButtonUsed(const MapperConfig& config, int button)
{
    // Whether the profile (null: the default alone) gives one of the button's gestures an action.
    auto assigns = [&config, button](const AppProfile* app) {
        for (int gesture = 0; gesture < kGestureCount; ++gesture)
            if (effectiveSlot(config, app, button, gesture, nullptr)[0])
                return true;
        return false;
    };
    if (!(config.defaultFlags & DisableNavigation) && assigns(nullptr))
        return true;
    for (const AppProfile& app : config.apps)
        if (!(app.flags & DisableNavigation) && assigns(&app))
            return true;
    return false;
}

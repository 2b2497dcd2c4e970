// The application profiles in the profile folder, each with the identity of its
// application's window, and the making of a new application profile, which captures that
// identity by launching the application once.
#pragma once
#include <cstdint>

struct AppProfileEntry {
    wchar_t* name;         // profile file name without ".cfg": the sanitised application name
    wchar_t* modulePath;   // null when the record has none
    wchar_t* windowClass;
    wchar_t* windowTitle;  // every string is owned by the entry, and absent when it could not be had
};

struct AppProfileList {
    AppProfileEntry* entries;
    std::int32_t count;
};
extern AppProfileList appProfileList;

// Rebuilds the list from the profile folder's ".cfg" files (the default profile left out);
// returns the number of entries.
int getAllConfig();

// With capture 0: 1 when the application has a profile file with its identity record (the
// companion passes over one without), else 0. With capture 1 a missing profile is made: its
// identity is captured into the untouched application buffer and an entry added (1), or,
// when the buffer already holds an unsaved profile, 1 only if it is currentApp's. 0 when
// nothing could be captured: the choice is not to be stored.
int ensureAppProfile(const wchar_t* appName, int capture, const wchar_t* currentApp);

// A new string with the sanitised name (null without memory); loadProfile frees it.
wchar_t* profileNameFor(const wchar_t* appName);

// Drops the first entry of that profile name (case ignored), if there is one.
void removeAppProfile(const wchar_t* profileName);

void freeAppProfiles();

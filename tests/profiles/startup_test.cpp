// What the program's start-up does with the profiles: the list is built from the profile
// folder, both buffers are cleared and the default profile is loaded.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "base/settings.h"
#include "profiles/app_profiles.h"
#include "profiles/profile_store.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"

namespace {

const wchar_t kFolder[] = L"C:\\My Documents\\quillWend";

TEST(ProfilesAtStartupTest, ListBuiltBuffersClearedDefaultLoaded)
{
    device::reset();
    CreateDirectoryW(kFolder, nullptr);
    const std::string defaults = profile_bytes::make('2', {"A7", "V1"});
    device::writeFile(std::wstring(kFolder) + L"\\default.cfg", defaults);
    device::writeFile(std::wstring(kFolder) + L"\\Notes.cfg", profile_bytes::make('0', {}, "\xA7\xA7N\xA7P\xA7T"));
    profile_bytes::put(kAppBuffer, profile_bytes::make('1', {"S1"}));  // anything left from before
    appState = AppState{};

    appState.mainWindow = initInstance(GetModuleHandleW(nullptr));
    ASSERT_NE(nullptr, appState.mainWindow);
    EXPECT_EQ(1, appProfileList.count);
    EXPECT_EQ(profile_bytes::shown(defaults), profile_bytes::shown(profile_bytes::of(kDefaultBuffer)));
    EXPECT_EQ(0, profileBuffer(kAppBuffer).used);
    EXPECT_EQ(std::string(kProfileCapacity, '\0'), std::string(profileBuffer(kAppBuffer).bytes, kProfileCapacity));

    DestroyWindow(appState.mainWindow);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    freeAppProfiles();
    device::reset();
}

}  // namespace

// The companion link against the real quillWarp.exe on the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/companion.h"
#include "base/settings.h"
#include "tests/support/device.h"

namespace {

// Checks the companion link by the events that the quillWarp.exe process writes to its journal.
// Each test starts from a reset device with the folders resolved, calls startCompanion or
// notifyCompanion, and compares the events in order. Another process fills the journal, so tests
// that expect events poll with a time limit before comparing.
class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device::reset();
        resolveFolders();
    }
    void TearDown() override { device::reset(); }

    static std::vector<std::string> messages() { return device::journalEvents(L"quillWarp"); }
};

TEST_F(CompanionTest, AbsentCompanionIsLaunchedFromInstallFolderAndTold)
{
    DWORD before = GetTickCount();
    startCompanion();
    // GetTickCount moves in steps of about 10 to 16 ms, so a measured time can fall slightly short
    // of the real pause.
    EXPECT_GE(GetTickCount() - before, 990u) << "the launch pause";
    ASSERT_TRUE(device::waitUntil([] { return messages().size() >= 2; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_RELOAD"}), messages());
}

TEST_F(CompanionTest, RunningCompanionIsToldWithoutLaunchOrPause)
{
    ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
    // The companion must be findable first, or startCompanion would take it for absent and launch
    // it with the pause.
    ASSERT_TRUE(device::waitUntil([] { return findCompanion() != nullptr; }, 5000));
    DWORD before = GetTickCount();
    startCompanion();
    EXPECT_LT(GetTickCount() - before, 500u) << "no pause when it runs";
    ASSERT_TRUE(device::waitUntil([] { return messages().size() >= 2; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_RELOAD"}), messages());
}

TEST_F(CompanionTest, MissingExecutableLeavesTheProgramWithoutIt)
{
    wcscpy(InstallFolder, L"C:\\nowhere");
    startCompanion();
    EXPECT_EQ(nullptr, findCompanion());
    notifyCompanion(MSG_CONFIG_CLOSED);  // dropped silently
    EXPECT_TRUE(device::journal(L"quillWarp").empty());
}

TEST_F(CompanionTest, InstallFolderTooLongForThePathLaunchesNothing)
{
    // 26 characters of folder, 220 backslashes and the 14 of "\quillWarp.exe" make 260, one more
    // than a MAX_PATH buffer holds beside its terminator. Repeated separators still name the same
    // folder, so it is the length that must stop the launch.
    wcscpy(InstallFolder, (L"C:\\Program Files\\quillWEND" + std::wstring(220, L'\\')).c_str());
    startCompanion();
    EXPECT_EQ(nullptr, findCompanion());
}

TEST_F(CompanionTest, EveryMessageIsPostedWithItsValue)
{
    ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
    ASSERT_TRUE(device::waitUntil([] { return findCompanion() != nullptr; }, 5000));
    EXPECT_EQ(1050u, MSG_CONFIG_CLOSED);
    EXPECT_EQ(1054u, MSG_RECORD_ENDED);
    for (UINT message : {MSG_CONFIG_CLOSED, MSG_CONFIG_RELOAD, MSG_LOG_TOGGLED, MSG_RECORD_ARMED, MSG_RECORD_ENDED})
        notifyCompanion(message);
    // Six events: the start and the five messages.
    ASSERT_TRUE(device::waitUntil([] { return messages().size() >= 6; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_CLOSED", "CONFIG_RELOAD", "LOG_TOGGLED", "RECORD_ARMED",
                                        "RECORD_ENDED"}),
              messages());
}

}  // namespace

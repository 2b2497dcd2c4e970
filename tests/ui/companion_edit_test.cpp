// End to end through quillWend's own sheet: what the Buttons page stores, the companion
// performs once the sheet is closed with OK.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/companion.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/sheet_driver.h"

namespace {

// TearDown also runs when an ASSERT has left a test early, so a sheet still open after a failed
// step is closed here, before the device is reset.
class CompanionEditTest : public ::testing::Test {
protected:
    void SetUp() override { sheet_driver::resetProgram(); }
    void TearDown() override
    {
        sheet_driver::closeEverything();
        device::reset();
    }
};

TEST_F(CompanionEditTest, WhatTheButtonsPageStoresIsPerformedAfterOk)
{
    ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
    // The companion runs in its own process. Its "start" entry in the journal is the sign that it
    // is up, and the sheet is opened only after that.
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "start") == 1; }, 10000));
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    buttons_driver::tapButton(page, 0);
    // List 0 holds the action for a press and list 2 the one for a hold, as the keys expected at
    // the end show.
    ASSERT_TRUE(buttons_driver::chooseAction(page, 0, L"<Scroll down>"));
    buttons_driver::tapMarker(page, 0);
    ASSERT_TRUE(buttons_driver::chooseAction(page, 2, L"<Page up>"));
    buttons_driver::tapMarker(page, 2);
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    // The sheet's end and the companion's notice of it fall in different processes. Without this
    // wait the key below could be pressed while the companion still works from its earlier
    // settings.
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000));

    device::KeyTarget target;
    device::pressDeviceKey(0xC1);
    // The first key must have arrived before the hold begins, so that the two gestures stay apart
    // and their order in the list is fixed.
    ASSERT_TRUE(device::waitUntil([&] { return target.keyDowns().size() == 1; }, 2000));
    device::holdDeviceKey(0xC1, 600);
    ASSERT_TRUE(device::waitUntil([&] { return target.keyDowns().size() == 2; }, 2000));
    // The whole list is compared, so the two actions in swapped order fail as well. VK_PRIOR is
    // the Page Up key.
    EXPECT_EQ((std::vector<UINT>{VK_DOWN, VK_PRIOR}), target.keyDowns()) << "press, then hold";
    EXPECT_EQ(2u, device::journalCount(L"quillWarp", "GESTURE"));
}

// A profile file without its application's identity, as a failed capture once left it, is
// passed over by the companion: the switch ticked for the application again learns its window
// first, and from the sheet's OK on the companion honours it in that application.
TEST_F(CompanionEditTest, ASwitchTickedForAProfileWithoutItsIdentityTakesEffect)
{
    // The zero bytes are added by count, because a literal handed over as a C string would end at
    // its first zero. This file comes to 3 + 31 = 34 bytes, the one below to 1 + 31 = 32.
    buttons_driver::writeProfile(L"default", std::string("0S2") + std::string(31, '\0'));
    buttons_driver::writeProfile(L"Notes", std::string("1") + std::string(31, '\0'));
    ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "start") == 1; }, 10000));
    HWND page = buttons_driver::openButtons();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(buttons_driver::chooseApp(page, L"Notes")) << "no profile the companion knows";
    EXPECT_FALSE(buttons_driver::checked(page, IDC_CHECK_NO_DEFAULT));
    buttons_driver::clickCheckBox(page, IDC_CHECK_NO_DEFAULT);
    EXPECT_TRUE(buttons_driver::checked(page, IDC_CHECK_NO_DEFAULT));
    // Counted before the test starts demoApp itself further down, which would add an entry of its
    // own.
    EXPECT_EQ(1u, device::journalCount(L"demoApp", "start")) << "Notes launched once to learn its window";
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_OK));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000));

    ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\Demo Apps\\demoApp.exe", L"/class NotesCls /title Notes"));
    // Both calls can return null, and two nulls would compare equal before the window exists. The
    // second test therefore asks for a real foreground window.
    ASSERT_TRUE(device::waitUntil([] { return GetForegroundWindow() == FindWindowW(L"NotesCls", nullptr) &&
                                              GetForegroundWindow(); }, 5000));
    device::settleFront();
    device::pressDeviceKey(0xC1);
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "GESTURE") == 1; }, 5000));
    std::vector<std::string> journal = device::journal(L"quillWarp");
    std::string gesture;
    // The prefix is eight characters with its space, so a longer word beginning with GESTURE does
    // not match. If no line matches, the string stays empty and the check below fails.
    for (const std::string& line : journal)
        if (line.compare(0, 8, "GESTURE ") == 0)
            gesture = line;
    // In the test that follows, the same default profile answers this key with VK_DOWN. Here the
    // press is passed on instead, under the profile Notes and with no slot.
    EXPECT_NE(std::string::npos, gesture.find("profile=Notes slot=\"\" result=passed on: nothing assigned")) << gesture;
}

TEST_F(CompanionEditTest, ClosingQuillWendResumesAPausedCompanion)
{
    buttons_driver::writeProfile(L"default", std::string("0S2") + std::string(31, '\0'));
    ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "start") == 1; }, 10000));
    HANDLE pause = device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe", L"/pause");
    ASSERT_EQ(0u, device::waitForExit(pause, 10000));
    // Checked without a wait: the pause has to be in the journal by the time the process started
    // with /pause has ended.
    ASSERT_EQ(1u, device::journalCount(L"quillWarp", "PAUSED"));

    ASSERT_NE(nullptr, sheet_driver::openSheet());
    // Cancel is pressed rather than OK, so the resume is shown not to depend on the user storing
    // anything.
    ASSERT_TRUE(sheet_driver::pressAndWaitForEnd(PSBTN_CANCEL));
    ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000));
    EXPECT_EQ(0, device::readDword(HKEY_CURRENT_USER, L"Software\\lorvaTech\\quillWend", L"disabled"));
    EXPECT_EQ(1u, device::journalCount(L"quillWarp", "RESUMED")) << "quillWend's save writes disabled as 0";
    device::KeyTarget target;
    device::pressDeviceKey(0xC1);
    EXPECT_TRUE(device::waitUntil([&] { return target.keyDowns() == std::vector<UINT>{VK_DOWN}; }, 2000));
}

}  // namespace

// What a tap reaches on the pages, the keyboard and the pad reach too, with the focus seen: the
// Buttons page's ten pictures as one tab stop moved through with the pad's arrows, its diskettes,
// red cross and help by Space or Enter; the Settings page's learning switch, button pictures and
// unmapping cross; the About page's log switch. Ctrl+Tab takes the focus to the tabs from
// wherever it is, and leaves no focus drawn where it was.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "profiles/profile_store.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/keyboard_driver.h"
#include "tests/ui/sheet_driver.h"
#include "ui/buttons_page_state.h"
#include "ui/settings_page.h"

namespace {

using namespace buttons_driver;
using keyboard_driver::differing;
using keyboard_driver::drawnPixels;
using keyboard_driver::focusedId;
using keyboard_driver::press;
using keyboard_driver::waitUntil;
using sheet_driver::MessageBoxAnswerer;

constexpr DWORD kKeyWaitMs = 3000;
constexpr int kTabs = 12320;

class KeyboardReachTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet_driver::resetProgram();
        pad.pumpWith(keyboard_driver::pumpAsTheProgram);
    }
    void TearDown() override
    {
        sheet_driver::closeEverything();
        device::reset();
    }
    // The Buttons page in front with the keyboard, and the device's keyboard driver for the
    // pad; null when either did not come up.
    HWND openWithKeyboard()
    {
        HWND page = openButtons();
        if (!page || !device::takeKeyboard(sheet_driver::sheet()) || !pad.start())
            return nullptr;
        return page;
    }
    device::KeyboardDriver pad;
};

// Tab (Shift+Tab with back) until the focus moves; the control it lands on.
int tab(bool back = false)
{
    int before = focusedId();
    press(VK_TAB, back);
    waitUntil([before] { return focusedId() != before; }, kKeyWaitMs);
    return focusedId();
}

// Whether the control looks focused: drawn otherwise than before it had the focus, once it has
// nothing left to paint.
bool looksFocused(HWND control, const std::vector<COLORREF>& unfocused)
{
    return waitUntil(
        [&] { return !GetUpdateRect(control, nullptr, FALSE) && differing(unfocused, drawnPixels(control)) > 0; },
        kKeyWaitMs);
}

int selectionPicture(int button)
{
    return button >= kFirstPadDirection ? IDC_IMAGE_PAD : IDC_IMAGE_BUTTON1 + button;
}

TEST_F(KeyboardReachTest, TheButtonsAndThePadAreOneTabStopMovedThroughWithThePadsArrows)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    std::vector<COLORREF> unfocused = drawnPixels(GetDlgItem(page, IDC_IMAGE_BUTTON1));
    SetFocus(GetDlgItem(page, IDC_COMBO_APP));
    ASSERT_EQ(IDC_IMAGE_DELETE, tab());
    ASSERT_EQ(IDC_IMAGE_BUTTON1, tab()) << "button 1, selected";
    EXPECT_TRUE(looksFocused(GetDlgItem(page, IDC_IMAGE_BUTTON1), unfocused)) << "its focus rectangle";

    // Right (and Down) go through the ten as they stand on the page, round at the end.
    const int rightwards[] = {1, 7, 5, 9, 6, 8, 2, 3, 4, 0};
    for (int i = 0; i < 10; ++i) {
        int expected = rightwards[i];
        SCOPED_TRACE("step " + std::to_string(i));
        pad.press(i % 2 ? "down" : "right");
        ASSERT_TRUE(waitUntil([&] { return buttonsPageState.selectedButton == expected; }, kKeyWaitMs))
            << "selected " << buttonsPageState.selectedButton << ", expected " << expected;
        EXPECT_TRUE(waitUntil([&] { return focusedId() == selectionPicture(expected); }, kKeyWaitMs))
            << "the focus on " << focusedId();
        EXPECT_EQ(expected < kFirstPadDirection, visible(page, IDC_COMBO_HOLD)) << "a pad direction has a press only";
    }
    pad.press("left");
    ASSERT_TRUE(waitUntil([] { return buttonsPageState.selectedButton == 4; }, kKeyWaitMs)) << "Left goes back";
    pad.press("up");
    ASSERT_TRUE(waitUntil([] { return buttonsPageState.selectedButton == 3; }, kKeyWaitMs)) << "and Up";

    // One tab stop: out and back in lands on the one selected.
    EXPECT_EQ(IDC_COMBO_PRESS, tab());
    EXPECT_EQ(IDC_IMAGE_BUTTON4, tab(true));
    EXPECT_EQ(IDC_IMAGE_DELETE, tab(true));
    EXPECT_EQ(IDC_IMAGE_BUTTON4, tab());

    // While the pad is left alone, its directions are passed over, as taps on it are.
    clickCheckBox(page, IDC_CHECK_NO_NAVIGATION);
    ASSERT_TRUE(checked(page, IDC_CHECK_NO_NAVIGATION));
    SetFocus(GetDlgItem(page, IDC_IMAGE_BUTTON4));
    for (int expected : {2, 1}) {
        pad.press("left");
        ASSERT_TRUE(waitUntil([&] { return buttonsPageState.selectedButton == expected; }, kKeyWaitMs))
            << "selected " << buttonsPageState.selectedButton << ", expected " << expected;
    }

    // With a change waiting, an arrow asks about it, as a tap on another button does.
    ASSERT_TRUE(chooseAction(page, 0, L"<Backlight>"));
    SetFocus(GetDlgItem(page, IDC_IMAGE_BUTTON2));
    MessageBoxAnswerer yes(IDYES);
    pad.press("left");
    ASSERT_TRUE(yes.wait(10000)) << "the waiting change is asked about";
    ASSERT_TRUE(waitUntil([] { return buttonsPageState.selectedButton == 0; }, kKeyWaitMs));
    EXPECT_STREQ("A7", getSlot(slotNumber(1, 0), kDefaultBuffer)) << "stored in button 2's press";
    EXPECT_TRUE(waitUntil([] { return focusedId() == IDC_IMAGE_BUTTON1; }, kKeyWaitMs)) << "the focus stays on them";
}

TEST_F(KeyboardReachTest, SpaceOrEnterOnADisketteTheCrossOrTheHelpIsItsTap)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    HWND diskette = GetDlgItem(page, IDC_IMAGE_SAVE_PRESS);
    std::vector<COLORREF> unfocused = drawnPixels(diskette);
    SetFocus(GetDlgItem(page, IDC_COMBO_PRESS));
    ASSERT_TRUE(chooseAction(page, 0, L"<Backlight>"));
    ASSERT_TRUE(markerPending(page, 0));
    std::wstring chosen = gestureText(page, 0);
    ASSERT_EQ(IDC_IMAGE_SAVE_PRESS, tab()) << "the press row's diskette follows its list";
    unfocused = drawnPixels(diskette);  // red now, as the focus came
    ASSERT_TRUE(waitUntil([&] { return !GetUpdateRect(diskette, nullptr, FALSE); }, kKeyWaitMs));
    press(VK_SPACE);
    ASSERT_TRUE(waitUntil([&] { return !markerPending(page, 0); }, kKeyWaitMs)) << "Space stores";
    EXPECT_EQ(chosen, gestureText(page, 0));
    EXPECT_STREQ("A7", getSlot(0, kDefaultBuffer));
    EXPECT_EQ(IDC_IMAGE_SAVE_PRESS, focusedId());

    // The hold row, stored with the pad's centre.
    ASSERT_EQ(IDC_COMBO_HOLD, tab());
    ASSERT_TRUE(chooseAction(page, 2, L"<Today Screen>"));
    ASSERT_TRUE(markerPending(page, 2));
    ASSERT_EQ(IDC_IMAGE_SAVE_HOLD, tab());
    pad.press("centre");
    ASSERT_TRUE(waitUntil([&] { return !markerPending(page, 2); }, kKeyWaitMs)) << "Enter stores";
    EXPECT_STREQ("A1", getSlot(2, kDefaultBuffer));
    EXPECT_TRUE(looksFocused(GetDlgItem(page, IDC_IMAGE_SAVE_HOLD), drawnPixels(GetDlgItem(page, IDC_IMAGE_SAVE_PRESS))))
        << "the focused diskette drawn otherwise than the one beside it";

    // The red cross asks, as its tap does.
    SetFocus(GetDlgItem(page, IDC_COMBO_APP));
    ASSERT_EQ(IDC_IMAGE_DELETE, tab());
    {
        MessageBoxAnswerer no(IDNO);
        press(VK_SPACE);
        ASSERT_TRUE(no.wait(10000)) << "Space on the cross";
        EXPECT_EQ(L"Do you really want to delete profile?", no.text());
    }
    // The help, last of the page's stops, opens the page's topic.
    SetFocus(GetDlgItem(page, IDC_CHECK_NO_NAVIGATION));
    ASSERT_EQ(IDC_IMAGE_HELP, tab());
    pad.press("centre");
    EXPECT_TRUE(waitUntil([] { return device::journal(L"peghelp").size() == 1; }, 10000)) << "Enter on the help";
    EXPECT_EQ((std::vector<std::string>{"file:quillWend.htm#options-button"}), device::journal(L"peghelp"));
    EXPECT_TRUE(sheet_driver::sheet() != nullptr) << "and the sheet stays";
}

TEST_F(KeyboardReachTest, TheSettingsPagesSwitchPicturesAndCrossAnswerTheKeys)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    HWND settings = sheet_driver::tapTab(1);
    ASSERT_NE(nullptr, settings);
    SetFocus(GetDlgItem(settings, IDC_COMBO_LANGUAGE));
    ASSERT_EQ(IDC_IMAGE_LEARNING_OFF, tab());
    // Enter, the pad's centre, which learning mode leaves to the page (every other key it learns).
    pad.press("centre");
    ASSERT_TRUE(waitUntil([] { return settingsPageState.learning == 1; }, kKeyWaitMs)) << "learning on";
    EXPECT_TRUE(waitUntil([] { return focusedId() == IDC_IMAGE_LEARNING_ON; }, kKeyWaitMs))
        << "the focus on the switch as it shows now, not " << focusedId();
    pad.press("centre");
    ASSERT_TRUE(waitUntil([] { return settingsPageState.learning == 0; }, kKeyWaitMs)) << "learning off";
    EXPECT_TRUE(waitUntil([] { return focusedId() == IDC_IMAGE_LEARNING_OFF; }, kKeyWaitMs));

    ASSERT_EQ(IDC_IMAGE_BUTTON1, tab()) << "the selected button picture";
    for (auto step : {std::make_pair("right", 1), std::make_pair("right", 2), std::make_pair("left", 1),
                      std::make_pair("left", 0), std::make_pair("left", 4), std::make_pair("up", 3)}) {
        pad.press(step.first);
        ASSERT_TRUE(waitUntil([&] { return settingsPageState.selectedButton == step.second; }, kKeyWaitMs))
            << step.first << ": button " << settingsPageState.selectedButton + 1 << ", expected " << step.second + 1;
        EXPECT_EQ(IDC_IMAGE_BUTTON1 + step.second, focusedId());
    }
    ASSERT_EQ(IDC_IMAGE_UNMAP, tab());
    {
        MessageBoxAnswerer no(IDNO);
        press(VK_SPACE);
        ASSERT_TRUE(no.wait(10000)) << "Space on the cross";
        EXPECT_EQ(L"Do you really want to disable this button? Can be remapped later.", no.text());
    }
    EXPECT_EQ(IDC_IMAGE_HELP, tab());
}

TEST_F(KeyboardReachTest, TheAboutPagesLogSwitchAnswersSpace)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    HWND about = sheet_driver::tapTab(2);
    ASSERT_NE(nullptr, about);
    SetFocus(sheet_driver::tabControl());
    HWND icon = GetDlgItem(about, IDC_ICON_PROGRAM);
    std::vector<COLORREF> unfocused = drawnPixels(icon);
    ASSERT_EQ(IDC_ICON_PROGRAM, tab());
    EXPECT_TRUE(looksFocused(icon, unfocused));
    press(VK_SPACE);
    EXPECT_TRUE(waitUntil([] { return logSwitch; }, kKeyWaitMs)) << "the log on";
    press(VK_SPACE);
    EXPECT_TRUE(waitUntil([] { return !logSwitch; }, kKeyWaitMs)) << "and off again";
}

// Ctrl+Tab shows the next page with the focus on the tabs, from a page's control or from the
// sheet's own Cancel.
TEST_F(KeyboardReachTest, CtrlTabTakesTheFocusToTheTabsFromWhereverItIs)
{
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    SetFocus(GetDlgItem(page, IDC_COMBO_APP));
    ASSERT_EQ(kTabs, tab(true));
    ASSERT_EQ(IDCANCEL, tab(true));
    press(VK_TAB, false, true);
    HWND settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = sheet_driver::page(1)) != nullptr && IsWindowVisible(settings); },
                          kKeyWaitMs));
    EXPECT_TRUE(waitUntil([] { return focusedId() == kTabs; }, kKeyWaitMs)) << "not left on " << focusedId();
    EXPECT_EQ(IDC_SLIDER_DELAY, tab()) << "Tab goes on into the page shown";
}

// A focus rectangle drawn on the tabs goes when the focus does: the strip then looks as it
// does drawn anew.
TEST_F(KeyboardReachTest, TheTabsKeepNoFocusLineOnceTheFocusLeaves)
{
    device::writeDword(HKEY_CURRENT_USER, L"Software\\lorvaTech\\quillWend", L"lang", 2);
    HWND page = openWithKeyboard();
    ASSERT_NE(nullptr, page);
    HWND tabs = sheet_driver::tabControl();
    SetFocus(GetDlgItem(page, IDC_COMBO_APP));
    press(VK_TAB, false, true);
    ASSERT_TRUE(waitUntil([] { return focusedId() == kTabs; }, kKeyWaitMs));
    ASSERT_EQ(IDC_SLIDER_DELAY, tab());
    ASSERT_TRUE(waitUntil([&] { return !GetUpdateRect(tabs, nullptr, FALSE); }, kKeyWaitMs));
    std::vector<COLORREF> left = drawnPixels(tabs);
    RedrawWindow(tabs, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    std::vector<COLORREF> anew = drawnPixels(tabs);
    EXPECT_EQ(0, differing(anew, left)) << "pixels that differ from the strip drawn anew";
}

}  // namespace

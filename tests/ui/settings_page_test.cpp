// The Settings page: learning key codes through the real hot keys, unmapping a button after
// the real message box, and what the sheet's OK and Cancel take from the page.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/companion.h"
#include "base/settings.h"
#include "res/resource.h"
#include "tests/profiles/profile_bytes.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"
#include "tests/ui/buttons_driver.h"
#include "tests/ui/sheet_driver.h"
#include "ui/settings_page.h"

namespace {

using namespace sheet_driver;

const wchar_t kSettingsKey[] = L"Software\\lorvaTech\\quillWend";
const wchar_t kCoredll[] = L"C:\\windows\\system32\\coredll.dll";

// Each test starts from a fresh program state and ends with its windows closed before the device
// is reset, so the page is gone by the time its registry and files are.
class SettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgram(); }
    void TearDown() override
    {
        closeEverything();
        device::reset();
    }

    // The process start returns before the companion can be found, so this waits up to five
    // seconds for it. A failed ASSERT leaves only this function; the calling test goes on with the
    // failure recorded.
    static void startCompanion()
    {
        ASSERT_NE(nullptr, device::start(L"C:\\Program Files\\quillWEND\\quillWarp.exe"));
        ASSERT_TRUE(device::waitUntil([] { return findCompanion() != nullptr; }, 5000));
    }
    // Opens the sheet and taps the Settings tab.
    static HWND openSettings()
    {
        // Null means that the sheet could not be opened; callers assert on it before they look up
        // any control.
        if (!openSheet())
            return nullptr;
        return tapTab(1);
    }
    static std::wstring code(HWND page) { return windowText(GetDlgItem(page, IDC_TEXT_CODE)); }
    // IsWindowVisible also needs all parent windows to be visible, so this holds only while the
    // Settings page is the one on display.
    static bool shown(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; }
};

// The journal lines of one pass of UnregisterFunc1 over every learnable key.
std::vector<std::string> grabPass()
{
    std::vector<std::string> lines;
    // 0x20 to 0xCF inclusive makes 176 lines. Codes from 0x70 up carry modifier 8 (MOD_WIN), lower
    // ones none: 0x26 gives "mod=0x0000 key=0x26" and 0xC3 gives "mod=0x0008 key=0xC3".
    for (unsigned key = 0x20; key <= 0xCF; ++key) {
        char line[64];
        std::snprintf(line, sizeof line, "UnregisterFunc1 mod=0x%04X key=0x%02X", key >= 0x70 ? 8u : 0u, key);
        lines.push_back(line);
    }
    return lines;
}


// Follows one learning session from start to end: the page takes the keys, two presses in turn
// change the selected button's code in memory only, and ending the session lets the keys go,
// writes the registry and tells the companion.
TEST_F(SettingsPageTest, LearningHoldsEveryKeyLearnsPressesAndSavesOnlyWhenItEnds)
{
    startCompanion();
    HWND page = openSettings();
    ASSERT_NE(nullptr, page);
    // Button 1 is selected when the page opens, so its default code is shown before anything is
    // tapped.
    EXPECT_EQ(L"0xC1", code(page));
    tap(GetDlgItem(page, IDC_IMAGE_BUTTON5));
    EXPECT_EQ(L"0xC5", code(page));

    tap(GetDlgItem(page, IDC_IMAGE_LEARNING_OFF));
    EXPECT_TRUE(shown(page, IDC_IMAGE_LEARNING_ON));
    EXPECT_FALSE(shown(page, IDC_IMAGE_LEARNING_OFF));
    EXPECT_EQ(1, settingsPageState.learning);
    // The exact comparison also fixes the order, which runs upward from 0x20, and rules out a
    // second pass at this point.
    EXPECT_EQ(grabPass(), device::journal(L"coredll")) << "each key taken away before it is registered";
    EXPECT_FALSE(device::keyIsFree(0, VK_UP)) << "held by the page";
    EXPECT_FALSE(device::keyIsFree(MOD_WIN, 0xC3)) << "held by the page";
    // A hot key is identified by modifier and key together, so holding Win+0xC3 leaves plain 0xC3
    // available.
    EXPECT_TRUE(device::keyIsFree(0, 0xC3)) << "hardware buttons are held with the Win modifier only";

    // The pad's up key is learned for button 5, then a hardware button press overwrites it.
    device::pressDeviceKey(VK_UP, false);
    // The press reaches the page as a message, so the text has to be waited for. It also has to
    // change before the next key is pressed, or the first code could be missed.
    ASSERT_TRUE(device::waitUntil([page] { return code(page) == L"0x26"; }, 5000)) << code(page);
    // The table counts from 0, so button 5 is entry 4.
    EXPECT_EQ(0x26u, HardwareKeyTable[4]);
    device::pressDeviceKey(0xC3, true);
    ASSERT_TRUE(device::waitUntil([page] { return code(page) == L"0xC3"; }, 5000)) << code(page);
    EXPECT_EQ(0xC3u, HardwareKeyTable[4]);
    EXPECT_EQ(1, settingsStore.remapped);
    // -1 is what readDword gives for an absent value, while the in-memory flag checked just before
    // is already 1.
    EXPECT_EQ(-1, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"button5")) << "nothing saved while learning";
    // The one line is there from the companion's start; a reload would add a second.
    EXPECT_EQ(1u, device::journal(L"quillWarp").size()) << "nothing announced while learning";

    tap(GetDlgItem(page, IDC_IMAGE_LEARNING_ON));
    EXPECT_TRUE(shown(page, IDC_IMAGE_LEARNING_OFF));
    EXPECT_FALSE(shown(page, IDC_IMAGE_LEARNING_ON));
    EXPECT_EQ(0, settingsPageState.learning);
    // The journal is not cleared in between, so it now holds the pass made at the start of
    // learning followed by an identical one made when it ended.
    std::vector<std::string> twoPasses = grabPass();
    std::vector<std::string> release = grabPass();
    twoPasses.insert(twoPasses.end(), release.begin(), release.end());
    EXPECT_EQ(twoPasses, device::journal(L"coredll"));
    EXPECT_TRUE(device::keyIsFree(0, VK_UP)) << "let go of by the page, and no profile gives the pad an action";
    EXPECT_EQ(0xC3, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"button5"));
    EXPECT_EQ(1, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"remapped"));
    ASSERT_TRUE(device::waitUntil([] { return device::journal(L"quillWarp").size() == 2; }, 5000));
    std::string announced = device::journal(L"quillWarp")[1];
    // Position 0 means that the line begins with this text; anything may follow. Codes are decimal
    // here: 0xC1 is 193, and buttons 3 and 5 both show 195 because 0xC3 was learned for button 5
    // without being taken from button 3.
    EXPECT_EQ(0u, announced.find("CONFIG_RELOAD lang=0 delay=0 disabled=0 remapped=1 button1=193 button2=194 "
                                 "button3=195 button4=196 button5=195"))
        << "saved before it was announced: " << announced;
    // Announcing does not wait for the companion to finish its reload, so its hold on Win+0xC3 may
    // come a little later.
    EXPECT_TRUE(device::waitUntil([] { return !device::keyIsFree(MOD_WIN, 0xC3); }, 5000))
        << "the companion holds the learned key again after its reload";
}

TEST_F(SettingsPageTest, WithoutCoredllLearningStillSwitchesSavesAndAnnounces)
{
    // The handheld's own build cannot run without coredll.dll: every call of its companion,
    // started here, goes there.
    if (device::runsHandheldBuild())
        GTEST_SKIP() << "the handheld's build imports everything from coredll.dll";
    device::hideFile(kCoredll);
    startCompanion();
    HWND page = openSettings();
    ASSERT_NE(nullptr, page);
    tap(GetDlgItem(page, IDC_IMAGE_LEARNING_OFF));
    EXPECT_TRUE(shown(page, IDC_IMAGE_LEARNING_ON));
    EXPECT_EQ(1, settingsPageState.learning);
    EXPECT_TRUE(device::keyIsFree(0, VK_UP)) << "no key grabbed";
    tap(GetDlgItem(page, IDC_IMAGE_LEARNING_ON));
    EXPECT_TRUE(shown(page, IDC_IMAGE_LEARNING_OFF));
    EXPECT_EQ(0, settingsPageState.learning);
    EXPECT_TRUE(device::journal(L"coredll").empty());
    EXPECT_EQ(0, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"remapped")) << "saved";
    ASSERT_TRUE(device::waitUntil([] { return device::journal(L"quillWarp").size() == 2; }, 5000));
    EXPECT_EQ(0u, device::journal(L"quillWarp")[1].find("CONFIG_RELOAD"));
}

// Unmapping changes the code in memory and frees the key at once, but leaves the registry alone.
// Each case goes through the question, the freed key, a press of the former key and a second
// selection of the button.
TEST_F(SettingsPageTest, UnmappingAsksFirstAndTakesTheKeyFromTheCompanion)
{
    // The releases column shows how the modifier depends on the code: 8 for 0xC2, 0 for 0x41 and
    // 0x1000 for 0x0D. Without a companion, or after No, no release is made.
    const struct {
        const char* name;
        DWORD storedCode;  // button 2's code in the registry; 0: none stored, the default 0xC2
        int answer;
        bool companion;
        const wchar_t* code;
        DWORD entry;
        int remapped;
        std::vector<std::string> releases;
    } cases[] = {
        {"Yes, companion running", 0, IDYES, true, L"0x00", 0, 1, {"UnregisterFunc1 mod=0x0008 key=0xC2"}},
        {"Yes, a code below the hardware buttons", 0x41, IDYES, true, L"0x00", 0, 1,
         {"UnregisterFunc1 mod=0x0000 key=0x41"}},
        {"Yes, the centre key, held on key release", 0x0D, IDYES, true, L"0x00", 0, 1,
         {"UnregisterFunc1 mod=0x1000 key=0x0D"}},
        {"Yes, no companion", 0, IDYES, false, L"0x00", 0, 1, {}},
        {"No", 0, IDNO, true, L"0xC2", 0xC2, 0, {}},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole table, so each case has to bring back the default codes
        // and an empty journal itself.
        resetProgram();
        // A code is stored together with remapped = 1, the same pair that ending a learning
        // session writes.
        if (c.storedCode) {
            device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"remapped", 1);
            device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"button2", c.storedCode);
        }
        // Button 2's press does something the companion only journals.
        buttons_driver::writeProfile(L"default", profile_bytes::make('0', {"", "", "", "A7"}));
        // Started only after the registry and the profile are written, so that they are in place
        // when the companion comes up.
        if (c.companion)
            startCompanion();
        HWND page = openSettings();
        ASSERT_NE(nullptr, page) << c.name;
        tap(GetDlgItem(page, IDC_IMAGE_BUTTON2));

        // The helper thread has to be looking before the box opens, because this thread is then
        // held in the box's message loop. The clicks are posted rather than sent with tap(), which
        // would not return until the box was closed.
        MessageBoxAnswerer answerer(c.answer);
        PostMessageW(GetDlgItem(page, IDC_IMAGE_UNMAP), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(GetDlgItem(page, IDC_IMAGE_UNMAP), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        ASSERT_TRUE(answerer.wait(10000)) << c.name << ": no question asked";
        // Lets the page handle what is still queued after the box has closed, before its state is
        // checked.
        pumpPending();
        EXPECT_EQ(L"Do you really want to disable this button? Can be remapped later.", answerer.text()) << c.name;
        EXPECT_EQ(L"quillWend", answerer.title()) << c.name;

        EXPECT_EQ(c.code, code(page)) << c.name;
        EXPECT_EQ(c.entry, HardwareKeyTable[1]) << c.name;
        EXPECT_EQ(c.remapped, settingsStore.remapped) << c.name;
        EXPECT_EQ(c.releases, device::journal(L"coredll")) << c.name;
        // The code that button 2 had before the question, needed because the table entry may be 0
        // by now.
        UINT key = c.storedCode ? c.storedCode : 0xC2;
        if (c.companion && key != VK_RETURN) {
            // Pressed now, the button does its action only while it is still mapped.
            device::pressDeviceKey(static_cast<WORD>(key));
            // That nothing happens can only be shown by letting the time run out, so Yes waits a
            // short 500 ms. After No the wait ends as soon as the gesture is journaled, so the
            // longer limit costs time only on a failure.
            bool performed = device::waitUntil([] { return device::journalCount(L"quillWarp", "GESTURE") > 0; }, c.answer == IDYES ? 500 : 5000);
            EXPECT_EQ(c.answer != IDYES, performed) << c.name << ": the remap ends at once on Yes only";
        }
        if (c.companion) {
            // The key is looked up with the modifier it is held under, Win from 0x70 up and none
            // below. It must be free after Yes and still taken after No.
            EXPECT_EQ(c.answer == IDYES, device::keyIsFree(key >= 0x70 ? MOD_WIN : 0, key))
                << c.name << ": the companion lets go of the key on Yes only";
        }
        // The registry still holds just what the case put there: 1 with a stored code, nothing
        // without one.
        EXPECT_EQ(c.storedCode ? 1 : -1, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"remapped"))
            << c.name << ": nothing saved";
        // Selecting another button and coming back makes the page show the code anew, so text left
        // over from the unmapping cannot pass for the stored state.
        tap(GetDlgItem(page, IDC_IMAGE_BUTTON1));
        tap(GetDlgItem(page, IDC_IMAGE_BUTTON2));
        EXPECT_EQ(c.code, code(page)) << c.name << ", after selecting another button and back";
        // Has to come before the next resetProgram(), which clears the main window handle that
        // closeEverything() needs.
        closeEverything();
    }
}

// Each case stores values, optionally visits and changes the page, ends the sheet and compares the
// registry. OK takes over what the controls show only if the page was visited; Cancel takes
// nothing.
TEST_F(SettingsPageTest, OkTakesTheDelayAndLanguageCancelKeepsTheStoredOnes)
{
    // In the out-of-range row the slider stops at 1700, and OK saves that in place of 5000, while
    // language 7 selects nothing and so stays 7. The last row counts 176 keys grabbed and 176
    // released, 352 calls.
    const struct {
        const char* name;
        DWORD storedLang, storedDelay;
        bool visit, learning;
        int chosenLang, chosenDelay;  // -1: left as shown
        int button;
        long long lang, delay;
        const wchar_t* helpBase;
        size_t coredllCalls;
    } cases[] = {
        {"OK", 0, 500, true, false, 1, 1200, PSBTN_OK, 1, 1200, L"file:quillWend_de.htm#", 0},
        {"Cancel", 0, 500, true, false, 1, 1200, PSBTN_CANCEL, 0, 500, L"file:quillWend.htm#", 0},
        {"OK, Settings never shown", 2, 300, false, false, -1, -1, PSBTN_OK, 2, 300, L"file:quillWend.htm#", 0},
        {"OK, stored values out of range", 7, 5000, true, false, -1, -1, PSBTN_OK, 7, 1700, L"file:quillWend.htm#", 0},
        {"OK while learning", 1, 800, true, true, 2, -1, PSBTN_OK, 2, 800, L"file:quillWend.htm#", 2 * 176},
    };
    for (const auto& c : cases) {
        resetProgram();
        device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"lang", c.storedLang);
        device::writeDword(HKEY_CURRENT_USER, kSettingsKey, L"delay", c.storedDelay);
        ASSERT_NE(nullptr, openSheet()) << c.name;
        if (c.visit) {
            HWND page = tapTab(1);
            HWND languages = GetDlgItem(page, IDC_COMBO_LANGUAGE);
            HWND slider = GetDlgItem(page, IDC_SLIDER_DELAY);
            // The list has entries 0 to 2; a higher stored number leaves it without a selection.
            if (c.storedLang > 2)
                EXPECT_EQ(CB_ERR, SendMessageW(languages, CB_GETCURSEL, 0, 0)) << c.name << ": no language selected";
            else
                EXPECT_EQ(LRESULT(c.storedLang), SendMessageW(languages, CB_GETCURSEL, 0, 0)) << c.name;
            EXPECT_EQ(LRESULT(c.storedDelay > 1700 ? 1700 : c.storedDelay), SendMessageW(slider, TBM_GETPOS, 0, 0))
                << c.name;
            if (c.chosenLang >= 0) {
                // CB_SETCURSEL does not notify the parent as a user's choice does, so the
                // CBN_SELCHANGE has to be sent separately.
                SendMessageW(languages, CB_SETCURSEL, c.chosenLang, 0);
                SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_COMBO_LANGUAGE, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(languages));
            }
            if (c.chosenDelay >= 0) {
                // TBM_SETPOS likewise moves the slider silently; the WM_HSCROLL after it carries
                // the position in its high word, as a drag would.
                SendMessageW(slider, TBM_SETPOS, TRUE, c.chosenDelay);
                SendMessageW(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, c.chosenDelay),
                             reinterpret_cast<LPARAM>(slider));
            }
            if (c.learning)
                tap(GetDlgItem(page, IDC_IMAGE_LEARNING_OFF));
        }
        ASSERT_TRUE(pressAndWaitForEnd(c.button)) << c.name;
        EXPECT_EQ(c.lang, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"lang")) << c.name;
        EXPECT_EQ(c.delay, device::readDword(HKEY_CURRENT_USER, kSettingsKey, L"delay")) << c.name;
        // Only language 1 leads to the German help file here; 0, 2 and 7 all use the plain one.
        EXPECT_EQ(std::wstring(c.helpBase), appState.helpBase) << c.name;
        EXPECT_EQ(c.coredllCalls, device::journal(L"coredll").size()) << c.name << ": grabbed and released";
        // Ending the sheet also ends a learning session that is still open.
        EXPECT_EQ(0, settingsPageState.learning) << c.name;
    }
}

}  // namespace

// quillWend.exe's sheet, driven from outside the way the user ends the program: OK or Cancel,
// or the shell closing it; and the companion's keys afterwards.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "device/sheet_remote.h"
#include "res/resource.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

namespace {

// Each test starts the real program as a process of its own, waits until its sheet is up and the
// companion has journalled the start, and only then ends the sheet with a posted message. What
// happened is judged from outside: by the exit code, the lines quillWarp leaves in its journal
// and, after learning, the keys that arrive in a test window. The sheet has no fixed title here,
// so it is found through the main window that owns it. The waits between steps matter, because the
// test, the program and the companion run side by side.
const wchar_t kProgram[] = L"C:\\Program Files\\quillWEND\\quillWend.exe";

// The caller fills in owner; sheet stays null unless findSheet meets a match.
struct Search {
    HWND owner;
    HWND sheet;
};

// Having the right owner is not enough, since a message box could have the same one; a tab control
// as direct child marks the sheet. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK findSheet(HWND window, LPARAM search)
{
    Search* wanted = reinterpret_cast<Search*>(search);
    if (GetWindow(window, GW_OWNER) == wanted->owner && FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr)) {
        wanted->sheet = window;
        return FALSE;
    }
    return TRUE;
}

// Searches afresh at each call and gives null until both windows exist, so waitUntil can poll it.
HWND programSheet()
{
    Search search = {FindWindowW(L"quillWENDCls", L"quillWend"), nullptr};
    // With a null owner, findSheet would match any unowned window that holds a tab control.
    if (search.owner)
        EnumWindows(findSheet, reinterpret_cast<LPARAM>(&search));
    return search.sheet;
}

std::vector<std::string> companionMessages()
{
    return device::journalEvents(L"quillWarp");
}

// A failed ASSERT leaves the test body early, but TearDown still runs, so the reset follows a
// failed test too.
class SheetEndTest : public ::testing::Test {
protected:
    void SetUp() override { device::reset(); }
    void TearDown() override { device::reset(); }
};

TEST_F(SheetEndTest, OkAndCancelEndTheProgramOnceEverythingIsAnnounced)
{
    for (int button : {PSBTN_OK, PSBTN_CANCEL}) {
        // The checks below compare the whole journal, so the second button needs a fresh one.
        device::reset();
        HANDLE process = device::start(kProgram);
        ASSERT_NE(nullptr, process);
        ASSERT_TRUE(device::waitUntil([] { return programSheet() != nullptr; }, 15000)) << "a tabbed sheet";
        ASSERT_TRUE(device::waitUntil(
            [] { return companionMessages() == std::vector<std::string>{"start", "CONFIG_RELOAD"}; }, 10000));

        PostMessageW(programSheet(), PSM_PRESSBUTTON, button, 0);
        EXPECT_EQ(0u, device::waitForExit(process, 10000)) << "exit code, button " << button;
        // The program's exit does not mean that the companion, another process, has written its
        // last line yet.
        ASSERT_TRUE(device::waitUntil([] { return companionMessages().size() >= 3; }, 5000)) << "button " << button;
        EXPECT_EQ((std::vector<std::string>{"start", "CONFIG_RELOAD", "CONFIG_CLOSED"}), companionMessages())
            << "button " << button;
    }
}

// The default profile with button 2's press on <Scroll up> and the pad's left on <Page up>.
std::string learnedCodeProfile()
{
    // A leading "0", then 31 texts each ended by a NUL, empty but for slots 3 and 21: 1 + 31 + 4 =
    // 36 bytes. The NULs are part of the data, so the length must travel with the string.
    std::string bytes = "0";
    for (int slot = 0; slot < 31; ++slot)
        bytes += std::string(slot == 3 ? "S1" : slot == 21 ? "S5" : "") + '\0';
    return bytes;
}

// Gives " 0x26 0x21" for VK_UP and VK_PRIOR. The eight characters hold up to four hex digits;
// snprintf would cut a longer code short.
std::string keyList(const std::vector<UINT>& keys)
{
    std::string text;
    for (UINT key : keys) {
        char one[8];
        std::snprintf(one, sizeof one, " 0x%02X", key);
        text += one;
    }
    return text;
}

std::wstring windowText(HWND window)
{
    wchar_t text[64] = L"";
    GetWindowTextW(window, text, 64);
    return text;
}

// A code learned while learning is on is kept however the sheet ends; by then the Settings
// page has let go of every key it held, so the companion's reload holds the learned code and
// the pad again at once.
TEST_F(SheetEndTest, TheCompanionHoldsItsKeysHoweverTheSheetEndsWhileLearning)
{
    enum class End { Ok, Cancel, ClosedFromOutside };
    const struct {
        const char* name;
        End end;
    } cases[] = {{"OK", End::Ok}, {"Cancel", End::Cancel}, {"closed from outside", End::ClosedFromOutside}};
    for (const auto& c : cases) {
        device::reset();
        CreateDirectoryW(L"C:\\My Documents\\quillWend", nullptr);
        // Written before the start, so that the program finds the profile when it loads.
        device::writeFile(L"C:\\My Documents\\quillWend\\default.cfg", learnedCodeProfile());
        HANDLE process = device::start(kProgram);
        ASSERT_NE(nullptr, process) << c.name;
        ASSERT_TRUE(device::waitUntil([] { return programSheet() != nullptr; }, 15000)) << c.name;
        ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_RELOAD") == 1; }, 10000))
            << c.name;
        HWND sheet = programSheet();

        PostMessageW(sheet, PSM_SETCURSEL, 1, 0);
        HWND settings = nullptr;
        ASSERT_TRUE(device::waitUntil(
            [&] {
                // A property sheet creates a page when it is first shown, so the handle can be
                // null for a while.
                settings = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, 1, 0));
                return settings && IsWindowVisible(settings);
            },
            5000))
            << c.name;
        tapPicture(settings, IDC_IMAGE_BUTTON2);
        tapPicture(settings, IDC_IMAGE_LEARNING_OFF);
        ASSERT_FALSE(device::keyIsFree(MOD_WIN, 0xCD)) << c.name << ": learning holds every key";
        device::pressDeviceKey(0xCD, true);
        // The code on display shows that the key was learned before the sheet is told to end.
        ASSERT_TRUE(device::waitUntil([&] { return windowText(GetDlgItem(settings, IDC_TEXT_CODE)) == L"0xCD"; }, 5000))
            << c.name << ": " << windowText(GetDlgItem(settings, IDC_TEXT_CODE));

        if (c.end == End::ClosedFromOutside)
            PostMessageW(FindWindowW(L"quillWENDCls", L"quillWend"), WM_CLOSE, 0, 0);
        else
            PostMessageW(sheet, PSM_PRESSBUTTON, c.end == End::Ok ? PSBTN_OK : PSBTN_CANCEL, 0);
        ASSERT_EQ(0u, device::waitForExit(process, 10000)) << c.name;
        ASSERT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "CONFIG_CLOSED") == 1; }, 5000))
            << c.name;
        std::vector<std::string> journal = device::journal(L"quillWarp");
        // The last line is the CONFIG_CLOSED just waited for. It has codes in decimal: 0xCD is 12
        // * 16 + 13 = 205. The spaces around the text keep a longer number from matching.
        EXPECT_NE(std::string::npos, journal.back().find(" remapped=1 button1=193 button2=205 "))
            << c.name << ": the learned code kept: " << journal.back();

        // Button 2 now sends its learned code, and the pad's left is the default profile's.
        device::KeyTarget target;
        device::settleFront();
        device::pressDeviceKey(0xCD, true);
        EXPECT_TRUE(device::waitUntil([&] { return target.keyDowns() == std::vector<UINT>{VK_UP}; }, 5000))
            << c.name << ": button 2 scrolls up; keys seen:" << keyList(target.keyDowns());
        device::pressDeviceKey(VK_LEFT, false);
        // The list grows from the first press on, so VK_UP is still in it; a stray or repeated key
        // would break the match.
        EXPECT_TRUE(device::waitUntil([&] { return target.keyDowns() == std::vector<UINT>{VK_UP, VK_PRIOR}; }, 5000))
            << c.name << ": the pad's left pages up; keys seen:" << keyList(target.keyDowns());
        EXPECT_TRUE(device::waitUntil([] { return device::journalCount(L"quillWarp", "GESTURE") == 2; }, 5000))
            << c.name << ": " << device::journalCount(L"quillWarp", "GESTURE") << " gestures journalled";
    }
}

}  // namespace

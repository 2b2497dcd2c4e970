// quillWend.exe under the keyboard: real key events reach its sheet through its own main
// loop. Tab and Shift+Tab go from one tab stop to the next, Ctrl+Tab to the next page, Enter
// opens a closed list, and neither Enter nor Escape ends the program.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "device/sheet_remote.h"
#include "tests/support/device.h"
#include "tests/support/device_keys.h"

namespace {

const wchar_t kProgram[] = L"C:\\Program Files\\quillWEND\\quillWend.exe";
constexpr DWORD kKeyWaitMs = 3000;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { device::reset(); }
    void TearDown() override { device::reset(); }
};

void press(WORD key, bool shift = false, bool control = false)
{
    if (shift)
        device::sendDeviceKey(VK_SHIFT, true);
    if (control)
        device::sendDeviceKey(VK_CONTROL, true);
    device::sendDeviceKey(key, true);
    device::sendDeviceKey(key, false);
    if (control)
        device::sendDeviceKey(VK_CONTROL, false);
    if (shift)
        device::sendDeviceKey(VK_SHIFT, false);
}

bool isComboBox(HWND window)
{
    wchar_t name[16] = L"";
    return window && GetClassNameW(window, name, 16) && !_wcsicmp(name, L"ComboBox");
}

// The control of quillWend's sheet with the keyboard focus; for a list's edit field, the list.
HWND focused(HWND sheet)
{
    HWND focus = device::keyboardFocus(sheet);
    if (!focus)
        return nullptr;
    return !isComboBox(focus) && isComboBox(GetParent(focus)) ? GetParent(focus) : focus;
}

int focusedId(HWND sheet)
{
    HWND control = focused(sheet);
    return control ? GetDlgCtrlID(control) : -1;
}

// Presses the key and waits for the focus to leave the control it is on.
int moveWith(HWND sheet, WORD key, bool shift = false, bool control = false)
{
    HWND before = focused(sheet);
    press(key, shift, control);
    device::waitUntil([&] { return focused(sheet) != before; }, kKeyWaitMs);
    return focusedId(sheet);
}

HWND pageOf(HWND sheet, int index)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
}

bool dropped(HWND list)
{
    return SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

TEST_F(KeyboardTest, TheKeysMoveBetweenTabStopsAndNeverEndTheProgram)
{
    HANDLE process = device::start(kProgram);
    ASSERT_NE(nullptr, process);
    ASSERT_TRUE(device::waitUntil([] { return findQuillWendSheet() != nullptr; }, 15000));
    ASSERT_TRUE(device::waitUntil([] { return device::journalEvents(L"quillWarp").size() >= 2; }, 10000));
    HWND sheet = findQuillWendSheet();
    ASSERT_TRUE(device::takeKeyboard(sheet));
    ASSERT_TRUE(device::waitUntil([sheet] { return focusedId(sheet) == 1006; }, kKeyWaitMs))
        << "the App list has the focus at start: " << focusedId(sheet);

    // The Buttons page's tab stops shown for the default profile, and back: the red cross, the
    // selected button, each list with its diskette, the switch and the help.
    std::vector<int> forward, backward;
    for (int i = 0; i < 10; ++i)
        forward.push_back(moveWith(sheet, VK_TAB));
    EXPECT_EQ((std::vector<int>{1015, 1031, 1011, 1008, 1013, 1010, 1012, 1009, 1050, 1016}), forward);
    for (int i = 0; i < 10; ++i)
        backward.push_back(moveWith(sheet, VK_TAB, true));
    EXPECT_EQ((std::vector<int>{1050, 1009, 1012, 1010, 1013, 1008, 1011, 1031, 1015, 1006}), backward);

    // Enter on the closed press list opens it; Enter again closes it.
    HWND buttons = pageOf(sheet, 0);
    ASSERT_EQ(1015, moveWith(sheet, VK_TAB));
    ASSERT_EQ(1031, moveWith(sheet, VK_TAB));
    ASSERT_EQ(1011, moveWith(sheet, VK_TAB));
    press(VK_RETURN);
    EXPECT_TRUE(device::waitUntil([&] { return dropped(GetDlgItem(buttons, 1011)); }, kKeyWaitMs));
    press(VK_RETURN);
    EXPECT_TRUE(device::waitUntil([&] { return !dropped(GetDlgItem(buttons, 1011)); }, kKeyWaitMs));

    // Ctrl+Tab brings the Settings page with the focus on the tab strip, as a tap on a tab
    // does; the slider and the language list follow it.
    press(VK_TAB, false, true);
    HWND settings = nullptr;
    ASSERT_TRUE(device::waitUntil(
        [&] { return (settings = pageOf(sheet, 1)) != nullptr && IsWindowVisible(settings); }, kKeyWaitMs));
    EXPECT_TRUE(device::waitUntil([&] { return focusedId(sheet) == 12320; }, kKeyWaitMs))
        << "not left on the page now hidden: " << focusedId(sheet);
    EXPECT_EQ(1015, moveWith(sheet, VK_TAB)) << "the hold-delay slider";
    EXPECT_EQ(settings, GetParent(focused(sheet)));
    EXPECT_EQ(1022, moveWith(sheet, VK_TAB)) << "then the language list";

    // Escape on a closed list, Enter and Escape on the slider: the program goes on.
    press(VK_ESCAPE);
    EXPECT_EQ(1015, moveWith(sheet, VK_TAB, true));
    press(VK_RETURN);
    press(VK_ESCAPE);
    EXPECT_EQ(1022, moveWith(sheet, VK_TAB)) << "the keys before have been handled";
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(process, 0)) << "quillWend still runs";
    EXPECT_NE(nullptr, findQuillWendSheet());

    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(0u, device::waitForExit(process, 10000));
}

}  // namespace

namespace {

// Whether the window in front is one of quillWend's: its sheet or its main window.
bool quillWendInFront(HWND sheet)
{
    HWND front = GetForegroundWindow();
    DWORD frontProcess = 0, quillProcess = 0;
    GetWindowThreadProcessId(front, &frontProcess);
    GetWindowThreadProcessId(sheet, &quillProcess);
    return front && frontProcess == quillProcess;
}

// The slider's position, once a key may have moved it.
LRESULT sliderMovedFrom(HWND slider, LRESULT before)
{
    device::waitUntil([&] { return SendMessageW(slider, TBM_GETPOS, 0, 0) != before; }, kKeyWaitMs);
    return SendMessageW(slider, TBM_GETPOS, 0, 0);
}

}  // namespace

// Whenever quillWend comes to the front, at its start and back from another program by its
// sheet or by its main window, the keys act at once on a control of the page shown: the one
// that had the focus, or the page's first tab stop.
TEST_F(KeyboardTest, InFrontTheFocusIsOnAControlOfThePageShown)
{
    // The device's shell, with its navigation bar over every program, as on the handheld.
    ASSERT_NE(nullptr, device::start(L"C:\\windows\\todayScreen.exe"));
    ASSERT_TRUE(device::waitUntil([] { return FindWindowW(L"DesktopExplorerWindow", L"Desktop") != nullptr; }, 15000));
    HANDLE process = device::start(kProgram);
    ASSERT_NE(nullptr, process);
    ASSERT_TRUE(device::waitUntil([] { return findQuillWendSheet() != nullptr; }, 15000));
    HWND sheet = findQuillWendSheet();
    HWND mainWindow = FindWindowW(L"quillWENDCls", L"quillWend");
    ASSERT_TRUE(device::waitUntil([sheet] { return quillWendInFront(sheet); }, 5000));
    // The first key acts on the Buttons page's first tab stop, the App list, without a tap.
    press(VK_TAB);
    EXPECT_TRUE(device::waitUntil([sheet] { return focusedId(sheet) == 1015; }, kKeyWaitMs))
        << "Tab at start goes from the App list to the red cross beside it, not to " << focusedId(sheet);
    device::settleFront();

    // The Settings page from the keyboard, its slider focused.
    press(VK_TAB, false, true);
    HWND settings = nullptr;
    ASSERT_TRUE(device::waitUntil(
        [&] { return (settings = pageOf(sheet, 1)) != nullptr && IsWindowVisible(settings); }, kKeyWaitMs));
    ASSERT_EQ(1015, moveWith(sheet, VK_TAB));
    HWND slider = GetDlgItem(settings, 1015);

    const struct {
        const char* how;
        HWND window;
        bool fromTabStrip;  // the sheet's tab strip had the focus, which is no control of the page
    } kReturns[] = {{"by its sheet", sheet, false},
                    {"by its sheet, the tab strip focused", sheet, true},
                    {"by its main window", mainWindow, false},
                    {"by its main window, the tab strip focused", mainWindow, true}};
    for (const auto& back : kReturns) {
        if (back.fromTabStrip) {
            // A page shown again with Ctrl+Tab leaves the focus on the tab strip.
            for (int page = 0; page < 3; ++page)
                press(VK_TAB, false, true);
            ASSERT_TRUE(device::waitUntil([&] { return IsWindowVisible(settings) && focusedId(sheet) == 12320; },
                                          kKeyWaitMs));
        }
        HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                     nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(other);
        ASSERT_TRUE(device::waitUntil([&] { return GetForegroundWindow() == other; }, kKeyWaitMs));
        device::settleFront();
        SetForegroundWindow(back.window);
        EXPECT_TRUE(device::waitUntil([sheet] { return quillWendInFront(sheet); }, kKeyWaitMs)) << back.how;
        device::settleFront();
        EXPECT_TRUE(device::waitUntil([&] { return focused(sheet) == slider; }, kKeyWaitMs))
            << back.how << ": the slider has the focus, not " << focusedId(sheet);
        // A tenth of a second a press, which the thumb shows (a unit of 1,700 it would not).
        LRESULT before = SendMessageW(slider, TBM_GETPOS, 0, 0);
        press(VK_RIGHT);
        EXPECT_EQ(before + 100, sliderMovedFrom(slider, before)) << back.how << ": Right moves the slider";
        press(VK_LEFT);
        EXPECT_EQ(before, sliderMovedFrom(slider, before + 100)) << back.how << ": Left moves it back";
        DestroyWindow(other);
    }

    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(0u, device::waitForExit(process, 10000));
}
